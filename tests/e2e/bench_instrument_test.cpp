// The side-by-side benchmark's instrument (scripts/bench.sh): its runner times the first
// present of the floor and of the game through the present probe, samples a program at
// each line it writes, ends one that overstays and says when a program failed; the
// script itself answers --help and refuses a bad option. Only cheap checks: the
// benchmark proper never runs in the suite.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/run_binary.hpp"

using testing_support::lines_of;
using testing_support::run_binary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

#ifdef VELMO_BENCH_RUN
// The runner's output kept as text. Numbers are converted where a test needs them.
struct Report {
  std::map<std::string, std::string> facts;  // the last of each key
  std::map<std::string, std::string> steps;   // step_ms STEP MS
  // One entry per sample line, holding the words after "sample"; the first word is the kind,
  // "line" or "at".
  std::vector<std::vector<std::string>> samples;
};

// Sorts the output by the first word of a line. "step_ms init_done 12.5" becomes
// steps["init_done"] = "12.5", a sample line becomes a list of its words, and anything else
// becomes a fact whose value is the second word. Looking up a missing fact gives an empty string,
// which atof and atol turn into 0, so the greater-than-zero checks also catch a missing line.
Report parse(const std::string& out) {
  Report r;
  for (const std::string& line : lines_of(out)) {
    std::istringstream words(line);
    std::string key, value;
    words >> key;
    if (key == "step_ms") {
      // The key is reused: the step's name takes the place of "step_ms".
      words >> key >> value;
      r.steps[key] = value;
    } else if (key == "sample") {
      std::vector<std::string> fields;
      while (words >> value) fields.push_back(value);
      r.samples.push_back(fields);
    } else {
      words >> value;
      r.facts[key] = value;
    }
  }
  return r;
}

// The 60 seconds are the outer limit. They must stay above any --timeout passed in args (at most
// 30 here), so that the runner itself gets to end the program and report it.
RunResult run_runner(std::vector<std::string> args) {
  RunOptions o;
  o.program = VELMO_BENCH_RUN;
  o.timeout = std::chrono::seconds(60);
  return run_binary(args, o);
}
#endif

}  // namespace

TEST(BenchInstrument, TimesTheFirstPresentOfTheFloorAndOfTheGame) {
#ifndef VELMO_BENCH_RUN
  GTEST_SKIP() << "built without the benchmarks";
#else
  TempDir dir;
  // Both programs would run far longer than a start-up takes: the floor is asked for 30 seconds,
  // and the game gets no script that would end it.
  const std::vector<std::vector<std::string>> programs = {
      {VELMO_FLOOR, "--seconds", "30"},
      {VELMO_BINARY, "--data-dir", dir.path.string()},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program[0]);
    // The "--" ends the runner's own options, so that --seconds or --data-dir after it reach the
    // measured program.
    std::vector<std::string> args = {"--timeout", "30", "--probe", VELMO_PRESENT_PROBE, "--end-at-first-present", "--"};
    args.insert(args.end(), program.begin(), program.end());
    RunResult r = run_runner(args);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    Report rep = parse(r.out);
    EXPECT_EQ(rep.facts["exit"], "0");
    const double first = std::atof(rep.facts["first_present_ms"].c_str());
    const double end = std::atof(rep.facts["exec_to_exit_ms"].c_str());
    EXPECT_GT(first, 0.0) << r.out;
    EXPECT_LE(first, end) << r.out;
    // The limit of 25 seconds lies below both the floor's 30 seconds and the runner's timeout of
    // 30, so only an early end can meet it.
    EXPECT_LT(end, 25000.0) << "ended at its first present, not at its own time";
    EXPECT_GE(std::atoi(rep.facts["presents"].c_str()), 1);
    EXPECT_GT(std::atol(rep.facts["maxrss_kb"].c_str()), 1000);
    // The start-up's steps, in their order, before the first present returns.
    double before = 0;
    for (const char* step : {"init_called", "init_done", "shown", "present_called"}) {
      // Checked before the lookup, because operator[] would quietly insert an empty string for a
      // missing step.
      ASSERT_TRUE(rep.steps.count(step)) << step << "\n" << r.out;
      const double at = std::atof(rep.steps[step].c_str());
      EXPECT_GT(at, 0.0) << step;
      EXPECT_GE(at, before) << step;
      before = at;
    }
    // After the loop this holds the time of present_called: the call cannot come later than the
    // first present's return.
    EXPECT_LE(before, first);
  }
#endif
}

TEST(BenchInstrument, SamplesEachLineEndsWhatOverstaysAndTellsAFailure) {
#ifndef VELMO_BENCH_RUN
  GTEST_SKIP() << "built without the benchmarks";
#else
  const auto start = std::chrono::steady_clock::now();
  // With exec the sleep takes over the shell's process, so ending that one process ends the whole
  // program. The sample at 0.2 s falls before the limit of 0.5 s.
  RunResult slow = run_runner({"--timeout", "0.5", "--sample", "0.2", "--", "/bin/sh", "-c", "echo a; echo b; exec sleep 30"});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(slow.exited_with(3)) << slow.describe();
  EXPECT_NE(slow.err.find("still ran after 0.5 s"), std::string::npos) << slow.err;
  EXPECT_LT(took, 10.0) << "the overstaying program is ended, the runner does not wait for it";
  Report rep = parse(slow.out);
  int lines = 0, at = 0;
  for (const auto& s : rep.samples) {
    // An assertion, since the fields 3 and 7 to 9 are read by index below.
    ASSERT_EQ(s.size(), 10u) << slow.out;
    lines += s[0] == "line";
    at += s[0] == "at";
    EXPECT_GT(std::atol(s[3].c_str()), 0) << "a resident size for every sample";
    const long parts = std::atol(s[7].c_str()) + std::atol(s[8].c_str()) + std::atol(s[9].c_str());
    EXPECT_EQ(parts, std::atol(s[3].c_str())) << "anonymous, file-backed and shared make the resident size";
  }
  // One sample for each of the two echoes, and one for the single --sample time.
  EXPECT_EQ(lines, 2) << slow.out;
  EXPECT_EQ(at, 1) << slow.out;

  // Exit code 1 stands for a measured program that failed or fell short, 2 for a mistake in the
  // runner's own options; 3, above, is the overstay.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {{"--", "/bin/sh", "-c", "exit 4"}, 1, "exited with code 4"},
      {{"--", "/no/such/program"}, 1, "cannot run '/no/such/program'"},
      {{"--sample", "5", "--", "/bin/true"}, 1, "ended before every sample was taken"},
      {{"--probe", VELMO_PRESENT_PROBE, "--end-at-first-present", "--", "/bin/true"}, 1, "ended without presenting a frame"},
      {{"--end-at-first-present", "--", "/bin/true"}, 2, "--end-at-first-present needs --probe"},
      {{"--timeout", "-1", "--", "/bin/true"}, 2, "--timeout needs a number of seconds"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"--timeout", "5"}, 2, "no program to run"},
  };
  for (const Case& c : cases) {
    RunResult r = run_runner(c.args);
    EXPECT_TRUE(r.exited_with(c.code)) << c.says << "\n" << r.describe();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.describe();
  }
#endif
}

TEST(BenchInstrument, TheScriptAnswersHelpAndRefusesABadOption) {
  const std::string script = std::string(VELMO_SOURCE_DIR) + "/scripts/bench.sh";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--runs N"},
      {{"--runs", "0"}, 2, "--runs needs a whole number"},
      {{"--runs"}, 2, "--runs needs a whole number"},
      {{"--idle", "x"}, 2, "--idle needs whole seconds"},
      {{"--fast"}, 2, "unknown option '--fast'"},
  };
  for (const Case& c : cases) {
    // Bash gets the script as its first argument, so the file needs no execute permission.
    std::vector<std::string> args = {script};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions o;
    o.program = "/bin/bash";
    RunResult r = run_binary(args, o);
    EXPECT_TRUE(r.exited_with(c.code)) << c.says << "\n" << r.describe();
    // The help is an answer and goes to standard output; a refusal goes to standard error.
    EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.describe();
  }
}
