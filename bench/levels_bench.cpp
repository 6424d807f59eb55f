// How long reading the level files takes; the game does it once, at its first lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.hpp"
#include "game/assets.hpp"
#include "game/levels/catalogue.hpp"

namespace {

std::vector<std::string_view> embedded_files() {
  game::ensure_assets();
  std::vector<std::string_view> files;
  for (std::string_view family : game::kFamilies)
    if (auto text = engine::resources::text("data/levels/" + std::string(family) + ".txt")) files.push_back(*text);
  return files;
}

void BM_ParseAllLevelFiles(benchmark::State& state) {
  // Gathered before the loop, so the timing covers parsing alone and not the lookups.
  const std::vector<std::string_view> files = embedded_files();
  std::size_t bytes = 0, records = 0;
  for (std::string_view f : files) bytes += f.size();
  for (auto _ : state) {
    // Starts again each pass, so "levels" is one pass's total and does not grow with the
    // iterations.
    records = 0;
    for (std::string_view f : files) {
      game::ParseResult r = game::parse_level_file(f);
      records += r.table.data.size();
      benchmark::DoNotOptimize(r);
    }
  }
  // One pass's bytes times the passes: 2000 bytes over 10 iterations count as 20000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["levels"] = static_cast<double>(records);
}
BENCHMARK(BM_ParseAllLevelFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
