#include "engine/platform/workers.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace engine {
namespace {
thread_local Workers* running_in = nullptr;

// Sets the pool of this thread for as long as it lives.
struct InPool {
  explicit InPool(Workers* p) : before(running_in) { running_in = p; }
  ~InPool() { running_in = before; }
  Workers* before;
};
}  // namespace

Workers::Workers(int helpers) {
#if !defined(__EMSCRIPTEN__)
  if (helpers <= 0) return;
  try {
    starter_ = std::thread([this, helpers] { start(helpers); });
  } catch (const std::system_error&) {  // no helpers: the caller does it all
  }
#else
  (void)helpers;
#endif
}

Workers::~Workers() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  if (starter_.joinable()) starter_.join();
  for (std::thread& t : threads_) t.join();
}

int Workers::helpers_for_this_machine(int most) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, std::max(0, most));
}

void Workers::start(int helpers) {
  InPool in(this);
  for (int i = 1; i < helpers; ++i) {
    std::lock_guard<std::mutex> hold(lock_);
    if (ending_) break;
    try {
      threads_.emplace_back([this] {
        InPool own(this);
        serve();
      });
    } catch (const std::system_error&) {  // fewer helpers
      break;
    }
  }
  serve();
}

void Workers::serve() {
  std::unique_lock<std::mutex> hold(lock_);
  while (true) {
    if (run_one(hold, nullptr)) continue;
    if (ending_) return;
    wake_.wait(hold);
  }
}

bool Workers::run_one(std::unique_lock<std::mutex>& hold, const Group* only) {
  auto it = waiting_.begin();
  if (only)
    while (it != waiting_.end() && it->group != only) ++it;
  if (it == waiting_.end()) return false;
  Job job = std::move(*it);
  waiting_.erase(it);
  hold.unlock();
  job.work();
  hold.lock();
  if (--job.group->left == 0) done_.notify_all();
  return true;
}

Workers* Workers::current() { return running_in; }

std::size_t Workers::run_in_turn(const std::vector<std::function<void()>>& jobs, double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::size_t done = 0;
  while (done < jobs.size() && (done == 0 || Clock::now() < until)) jobs[done++]();
  return jobs.size() - done;
}

void Workers::run(std::vector<std::function<void()>> jobs, const std::function<void()>& meanwhile) {
  if (jobs.empty()) {
    if (meanwhile) meanwhile();
    return;
  }
  // Jobs of a job (the rows of a picture) go first: the job that waits for them holds a
  // thread, and the sooner they are done the sooner it lets go.
  const bool nested = running_in == this;
  InPool in(this);
  Group group;
  std::unique_lock<std::mutex> hold(lock_);
  group.left = jobs.size();
  if (nested)
    for (auto j = jobs.rbegin(); j != jobs.rend(); ++j) waiting_.push_front({std::move(*j), &group});
  else
    for (auto& j : jobs) waiting_.push_back({std::move(j), &group});
  hold.unlock();
  wake_.notify_all();
  done_.notify_all();  // the thread that handed in the frame's jobs may help with these
  if (meanwhile) meanwhile();
  hold.lock();
  // Here too the jobs are worked on: a job's own only (a long job taken meanwhile would keep
  // it waiting), every waiting one for the thread that handed in the frame's.
  while (group.left > 0)
    if (!run_one(hold, nested ? &group : nullptr))
      done_.wait(hold, [&] { return group.left == 0 || (!nested && !waiting_.empty()); });
}

}  // namespace engine
