// The lock that saves of one file take in turn: one holder at a time, a bounded wait,
// no lock file left behind, and a defined answer for whatever lies at the lock's place.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/io/file_lock.hpp"
#include "support/harness.hpp"

namespace fs = std::filesystem;
using engine::io::FileLock;
using namespace std::chrono_literals;
using testing_support::TempDir;

namespace {

TEST(FileLock, OneHolderAtATimeAndNoLockFileLeftBehind) {
  TempDir dir;
  const fs::path lock = dir.path / "progress.lock";
  {
    FileLock first(lock, 0ms);
    ASSERT_TRUE(first.held());
    // A second taker in the same process conflicts just as another process would.
    FileLock second(lock, 20ms);
    EXPECT_EQ(second.state(), FileLock::State::busy);
    EXPECT_EQ(second.error(), EWOULDBLOCK);
  }
  EXPECT_FALSE(fs::exists(lock));
}

// The holder removes the lock file as it lets go; a waiter then takes the lock on the
// file of that name, the one every newcomer finds, and holds it alone.
TEST(FileLock, AWaiterGetsTheLockWhenTheHolderLetsGo) {
  TempDir dir;
  const fs::path lock = dir.path / "progress.lock";
  auto first = std::make_unique<FileLock>(lock, 0ms);
  ASSERT_TRUE(first->held());
  std::thread holder([&] {
    std::this_thread::sleep_for(20ms);
    first.reset();
  });
  FileLock waiter(lock, 60s);
  holder.join();
  ASSERT_TRUE(waiter.held());
  FileLock newcomer(lock, 0ms);
  EXPECT_EQ(newcomer.state(), FileLock::State::busy) << "two holders at once";
}

TEST(FileLock, WhatLiesAtTheLocksPlace) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& lock, const fs::path& dir)> make;
    FileLock::State state;
    int error;  // when not held
    bool left;  // something is still at the lock's place afterwards
  };
  const Case cases[] = {
      {"a lock file left by a save that was killed", [](const fs::path& l, const fs::path&) { std::ofstream{l}; },
       FileLock::State::held, 0, false},
      {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, FileLock::State::held, 0, true},
      {"a link, which is never followed",
       [](const fs::path& l, const fs::path& d) {
         std::ofstream{d / "target"} << "keep";
         fs::create_symlink(d / "target", l);
       },
       FileLock::State::held, ELOOP, true},
      {"a link to nowhere", [](const fs::path& l, const fs::path& d) { fs::create_symlink(d / "nowhere", l); },
       FileLock::State::held, ELOOP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path lock = dir.path / "progress.lock";
    c.make(lock, dir.path);
    {
      FileLock l(lock, 60s);  // none of these waits
      EXPECT_EQ(l.state(), c.state);
      EXPECT_EQ(l.error(), c.error);
      // Where the lock file cannot be had, the folder's lock keeps the turns.
      EXPECT_EQ(l.kind(), c.error == 0 ? FileLock::Kind::lock_file : FileLock::Kind::folder);
      FileLock second(lock);
      EXPECT_EQ(second.state(), FileLock::State::busy) << "two holders at once";
    }
    EXPECT_EQ(fs::exists(fs::symlink_status(lock)), c.left);
  }
  // A folder that cannot exist: given up at once, not waited on.
  TempDir dir;
  std::ofstream{dir.path / "file"};
  FileLock l(dir.path / "file" / "progress.lock", 60s);
  EXPECT_EQ(l.state(), FileLock::State::unavailable);
  EXPECT_EQ(l.error(), ENOTDIR);
}

// An older build takes the lock file alone; a copy that holds it keeps such a build out,
// and one that finds it held waits its turn, whichever lock it would take next.
TEST(FileLock, TheLockFileAndTheFolderAreTakenInOneOrder) {
  TempDir dir;
  const fs::path lock = dir.path / "progress.lock";
  {
    FileLock ours(lock);
    ASSERT_TRUE(ours.held());
    EXPECT_EQ(ours.kind(), FileLock::Kind::lock_file);
    EXPECT_EQ(ours.error(), 0);
    FileLock older_build(lock);
    EXPECT_EQ(older_build.state(), FileLock::State::busy);
  }
  // The folder alone held (as by a copy that met a link at the lock's place just before
  // it was cleared): a newcomer that gets the lock file still waits for the folder, and
  // lets go of the lock file again, so that nobody holds half of it.
  TempDir other;
  const fs::path link = other.path / "progress.lock";
  fs::create_symlink(other.path / "nowhere", link);
  auto folder_only = std::make_unique<FileLock>(link);
  ASSERT_EQ(folder_only->kind(), FileLock::Kind::folder);
  fs::remove(link);
  {
    FileLock newcomer(link);
    EXPECT_EQ(newcomer.state(), FileLock::State::busy);
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the newcomer left its lock file behind";
  folder_only.reset();
  FileLock now(link);
  EXPECT_EQ(now.kind(), FileLock::Kind::lock_file);
}

}  // namespace
