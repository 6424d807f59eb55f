// The painting workers: every job done once before run() returns, jobs of a job included,
// with and without helper threads; and a picture painted with its rows shared among them
// is the picture painted on one thread, to the bit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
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

// A browser's frame does the same jobs in turn, for a slice of time: the first whatever it
// takes, the rest only while time is left, in their order; what is left is said, never lost.
TEST(Workers, InTurnTheFirstJobAlwaysTheRestWhileTheSliceLasts) {
  const struct {
    double seconds;
    int job_ms;  // how long each job takes
    std::size_t done_first_call;
  } cases[] = {
      {0, 0, 1},      // no time: the first job only
      {0.001, 4, 1},  // a job longer than the slice: one a call
      {30, 0, 5},     // time enough: all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("slice " + std::to_string(c.seconds) + " s, jobs of " + std::to_string(c.job_ms) + " ms");
    std::vector<int> order;
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < 5; ++i)
      jobs.emplace_back([&order, i, ms = c.job_ms] {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        order.push_back(i);
      });
    EXPECT_EQ(Workers::run_in_turn(jobs, c.seconds), jobs.size() - c.done_first_call);
    ASSERT_EQ(order.size(), c.done_first_call);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i)) << "in their order";
  }
  EXPECT_EQ(Workers::run_in_turn({}, 1), 0u) << "nothing to do is all done";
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
