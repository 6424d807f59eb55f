// A few threads that paint beside the frame loop: the pictures and glyphs a frame needs and
// has not made yet, and the rows of a large picture, shared out among them. The thread that
// hands the jobs in works on them too, and gets back only once all are done, so a frame
// never sees half a picture. Without threads to be had (or in a browser) it does every job
// itself; where each call must be short (a browser's frame), the same jobs are done in turn
// for a slice of time (run_in_turn).
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Workers {
 public:
  // `helpers` threads besides the caller's, started by a thread of their own, so that
  // starting them costs the caller one thread's start.
  explicit Workers(int helpers);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs every job, on the helpers and on the calling thread, and returns when all are done.
  // A job may run jobs of its own the same way: they go before the others, and its thread
  // works on them too.
  // `meanwhile` runs on the calling thread once the jobs are handed out, before it helps.
  void run(std::vector<std::function<void()>> jobs, const std::function<void()>& meanwhile = {});
  // The jobs one after another on the calling thread, in their order, for `seconds`: the
  // first whatever it takes, each next one only while time is left. Gives how many were
  // left undone (the last ones, never begun).
  static std::size_t run_in_turn(const std::vector<std::function<void()>>& jobs, double seconds);
  // The pool whose job the calling thread is running (or whose run() it is in); nullptr
  // elsewhere.
  static Workers* current();
  // Helpers, on this machine, for a pool that has the machine to itself: one a core
  // beside the caller's, at most `most`.
  static int helpers_for_this_machine(int most);

 private:
  struct Group {
    std::size_t left = 0;  // jobs not yet done, under the lock
  };
  struct Job {
    std::function<void()> work;
    Group* group;
  };
  void start(int helpers);
  void serve();
  // Runs one waiting job (of `only`'s group, unless nullptr); false when none waits.
  bool run_one(std::unique_lock<std::mutex>& hold, const Group* only);

  std::mutex lock_;
  std::condition_variable wake_;  // a job is waiting, or the pool is ending
  std::condition_variable done_;  // a job is done
  std::deque<Job> waiting_;
  bool ending_ = false;
  std::thread starter_;
  std::vector<std::thread> threads_;  // the starter's, joined after it
};

}  // namespace engine
