// level_report: measures every level as it is played and holds the pictures to the
// drawing thresholds. How to use it while redrawing a set: data/levels/README.md.
//
//   level_report [--dir DIR] [--exceptions FILE] [--set SET]... [--brief | --json] [--order]
//
// Exit status 0 when every threshold holds, 1 when one breaks (or a level file does not
// read cleanly), 2 for a wrong command line or an unreadable exceptions list.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_load.hpp"
#include "report.hpp"

namespace {

// Returns the status for a wrong command line, so a caller can print the help and leave with one
// return statement. It writes to stderr, which keeps stdout free for the report.
int usage() {
  std::fprintf(stderr,
               "usage: level_report [--dir DIR] [--exceptions FILE] [--set SET]... [--brief | --json] [--order]\n"
               "  --dir DIR          read the level files of DIR (without it: the catalogue built into this program)\n"
               "  --exceptions FILE  the pictures whose colours may stay close, each with its reason\n"
               "                     (without it: %s)\n"
               "  --set SET          only this set's levels, ramp and problems (may be given again)\n"
               "  --brief            only the ramps and what breaks a threshold\n"
               "  --json             everything as one JSON document\n"
               "  --order            per set, the level order that climbs the most with the fixed places kept\n",
               VELMO_COLOUR_EXCEPTIONS);
  return 2;
}

}  // namespace

// Whatever ends with status 2 is settled before the first level is measured. After that one report
// is built, narrowed to the chosen sets, printed as text or JSON, and its problems decide between
// 0 and 1.
int main(int argc, char** argv) {
  std::string dir, exceptions_path = VELMO_COLOUR_EXCEPTIONS;
  std::vector<std::string> sets;
  bool brief = false, json = false, order = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    // An option that lacks its value fails this test and falls through to usage(): with --set as
    // the last argument, i + 1 equals argc. The value itself is taken as it stands, so "--dir
    // --json" reads a folder named --json.
    if (a == "--dir" && has_value)
      dir = argv[++i];
    else if (a == "--exceptions" && has_value)
      exceptions_path = argv[++i];
    else if (a == "--set" && has_value)
      sets.emplace_back(argv[++i]);
    else if (a == "--brief")
      brief = true;
    else if (a == "--json")
      json = true;
    else if (a == "--order")
      order = true;
    else
      return usage();
  }
  // Only these two exclude each other; --order goes with either.
  if (brief && json) return usage();
  for (const std::string& s : sets) {
    if (std::find(game::kFamilies.begin(), game::kFamilies.end(), s) == game::kFamilies.end()) {
      std::fprintf(stderr, "level_report: no set '%s' (rainbow, red, orange, yellow, green, blue, purple or pink)\n",
                   s.c_str());
      return 2;
    }
  }

  const std::optional<level_report::ExceptionFile> read = level_report::read_exceptions(exceptions_path);
  if (!read) {
    std::fprintf(stderr, "level_report: cannot read the exceptions list %s\n", exceptions_path.c_str());
    return 2;
  }
  const level_report::ExceptionFile& exceptions = *read;
  // One faulty line rejects the whole list, so no report is built on exceptions that were only
  // partly read.
  if (!exceptions.errors.empty()) {
    for (const std::string& e : exceptions.errors) std::fprintf(stderr, "level_report: %s\n", e.c_str());
    return 2;
  }

  int unreadable = 0;
  // Declared outside the branch below because cat may point into it until the report is built.
  game::LoadedCatalogue from_dir;
  const game::Catalogue* cat = &game::catalogue();
  if (!dir.empty()) {
    if (!std::filesystem::is_directory(dir)) {
      std::fprintf(stderr, "level_report: %s is not a folder\n", dir.c_str());
      return 2;
    }
    from_dir = game::load_catalogue_dir(dir);
    cat = &from_dir.catalogue;
  }
  // The built-in catalogue has told its own errors when it loaded.
  if (dir.empty()) unreadable = static_cast<int>(game::catalogue_errors().size());
  // Without --dir this list is empty and the count from the built-in catalogue stands; with --dir
  // the count starts from zero here. The two sources never add up.
  for (const std::string& e : from_dir.errors) {
    std::fprintf(stderr, "level_report: %s\n", e.c_str());
    ++unreadable;
  }

  // The whole catalogue is measured before the sets are picked, since outlines are compared across
  // sets. With --set red, a red picture that copies a purple one is still reported; filtering the
  // levels first would lose the pair.
  level_report::Report report = level_report::build_report(*cat, exceptions.entries);
  if (!sets.empty()) report = level_report::only_sets(report, sets);
  // Stays empty without --order. With it there is one proposal for each ramp left in the report,
  // so --set narrows these too.
  std::vector<level_report::Proposal> proposals;
  if (order)
    for (const level_report::Ramp& r : report.ramps) proposals.push_back(level_report::propose_order(report, r.family));

  if (json) {
    std::printf("%s\n", level_report::report_json(report, proposals).dump(2).c_str());
  } else {
    if (!brief) std::printf("%s\n", level_report::table_text(report).c_str());
    std::printf("%s", level_report::ramps_text(report).c_str());
    // A proposal without an order is skipped in the text, while the JSON call above is handed all
    // of them.
    for (const level_report::Proposal& p : proposals)
      if (!p.order.empty()) std::printf("\n%s", level_report::proposal_text(report, p).c_str());
    if (!report.notes.empty() || !report.problems.empty()) std::printf("\n");
    std::printf("%s", level_report::problems_text(report).c_str());
  }
  // Load errors count whatever --set says, so a fault in another set's file still fails the run.
  // Two broken thresholds and one load error make 3 and status 1; notes do not count.
  const int problems = static_cast<int>(report.problems.size()) + unreadable;
  std::fflush(stdout);  // the verdict comes after the table, also when both go to one terminal
  if (problems) {
    std::fprintf(stderr, "level_report: %d problem(s)%s%s\n", problems,
                 unreadable ? ", and some levels do not read cleanly (see above)" : "",
                 brief ? " (configure with -DVELMO_REPORT_LEVELS=OFF to build anyway)" : "");
    return 1;
  }
  // Left out under --json, so that stdout holds the one document and nothing after it.
  if (!json) std::printf("level_report: every picture keeps the drawing thresholds\n");
  return 0;
}
