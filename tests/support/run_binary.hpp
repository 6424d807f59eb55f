// Runs a program (by default the game binary) as a child process the way a shell
// would: arguments, text on standard input, and the exit code, signal, standard output
// and standard error it leaves. The end-to-end tests use it to see the game from outside.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct RunResult {
  int exit_code = -1;  // the code passed to exit, or -1 when a signal ended the process
  int signal = 0;      // the signal that ended it, or 0
  bool timed_out = false;
  bool signal_sent = false;  // RunOptions::send_signal went out
  std::string out, err;

  bool exited_with(int code) const { return signal == 0 && !timed_out && exit_code == code; }
  // Crashed: ended by a signal, or a sanitizer's abort (134) or segfault-like code (139).
  bool crashed() const { return signal != 0 || exit_code == 134 || exit_code == 139; }
  // For failure messages: how it ended, and what it said.
  std::string describe() const;
};

struct RunOptions {
  std::filesystem::path program;  // empty: the game binary
  std::string stdin_text;
  std::chrono::milliseconds timeout{60000};
  // Extra environment entries NAME=VALUE; the headless SDL settings are always set, and
  // the locale's variables (LC_ALL, LC_MESSAGES, LANG, LANGUAGE) never come from ours.
  std::vector<std::pair<std::string, std::string>> env;
  // Names taken out of the child's environment after that (SDL_VIDEODRIVER, say).
  std::vector<std::string> unset;
  // The child's working folder; empty: the test's own.
  std::filesystem::path cwd;
  // When set, the child may write no file larger than this (RLIMIT_FSIZE, binding for root too).
  long long file_size_limit = -1;
  // When set, the child's address space is limited to this many bytes (RLIMIT_AS), so a
  // test can show what running out of memory does without using the memory.
  long long address_space_limit = -1;
  // When set, this signal is sent to the child once its standard output holds
  // `signal_when_out_has` (the moment a script has reached a line of its own, say).
  int send_signal = 0;
  std::string signal_when_out_has;
};

RunResult run_binary(const std::vector<std::string>& args, const RunOptions& options = {});

// The game binary this test build was made with.
std::filesystem::path game_binary();

}  // namespace testing_support
