// The painting workers: every job done once before run() returns, jobs of a job included,
// with and without helper threads; and a picture painted with its rows shared among them
// is the picture painted on one thread, to the bit.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/painters.hpp"
#include "engine/platform/workers.hpp"
#include "game/pictures/painters.hpp"

using engine::Pixels;
using engine::Workers;

namespace {

std::vector<std::function<void()>> counting_jobs(std::vector<std::atomic<int>>& done, std::size_t from, std::size_t n) {
  std::vector<std::function<void()>> jobs;
  for (std::size_t i = from; i < from + n; ++i) jobs.emplace_back([&done, i] { ++done[i]; });
  return jobs;
}

}  // namespace

TEST(Workers, DoEveryJobOnceBeforeRunReturnsJobsOfJobsIncluded) {
  for (int helpers : {0, 1, 3}) {
    SCOPED_TRACE("helpers " + std::to_string(helpers));
    Workers workers(helpers);
    EXPECT_EQ(Workers::current(), nullptr) << "outside a run no thread is in the pool";
    constexpr std::size_t kOuter = 12, kInner = 20;
    std::vector<std::atomic<int>> outer(kOuter), inner(kOuter * kInner);
    std::atomic<int> in_pool{0}, meanwhile{0};
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < kOuter; ++i)
      jobs.emplace_back([&, i] {
        in_pool += Workers::current() == &workers;
        // A job's own jobs: done before the job goes on, wherever it runs.
        workers.run(counting_jobs(inner, i * kInner, kInner));
        for (std::size_t j = i * kInner; j < (i + 1) * kInner; ++j) EXPECT_EQ(inner[j].load(), 1);
        ++outer[i];
      });
    workers.run(std::move(jobs), [&] { ++meanwhile; });
    for (auto& n : outer) EXPECT_EQ(n.load(), 1);
    for (auto& n : inner) EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(in_pool.load(), static_cast<int>(kOuter)) << "a job knows the pool it runs in";
    EXPECT_EQ(meanwhile.load(), 1);
    EXPECT_EQ(Workers::current(), nullptr);
    // Nothing to do runs only what is meant meanwhile.
    workers.run({}, [&] { ++meanwhile; });
    EXPECT_EQ(meanwhile.load(), 2);
  }
}

TEST(Workers, PaintAPictureSharedOutAsOneThreadPaintsIt) {
  engine::Painters painters;
  game::add_painters(painters);
  // Large enough to be shared out in bands, with edges, shading and transparent margins
  // (whose colour comes from their neighbours) across the bands' borders; one of an odd
  // height, and one too small to be shared.
  const struct {
    const char* desc;
    int w, h;
  } pictures[] = {{"disc", 361, 357}, {"panel:0.05", 504, 504}, {"tile:0.3", 243, 108}, {"ball", 300, 301},
                  {"glow", 128, 128}, {"ring:0.2", 20, 20}};
  Workers workers(3);
  for (const auto& p : pictures) {
    SCOPED_TRACE(std::string(p.desc) + " " + std::to_string(p.w) + "x" + std::to_string(p.h));
    const Pixels alone = painters.paint(p.desc, p.w, p.h);
    Pixels shared;
    workers.run({[&] { shared = painters.paint(p.desc, p.w, p.h); }});
    ASSERT_EQ(shared.size(), alone.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) differ += alone[i] != shared[i];
    EXPECT_EQ(differ, 0u) << "bytes differ";
  }
}
