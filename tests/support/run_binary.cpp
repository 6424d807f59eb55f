/*
 * Starts a program with fork and exec, feeds its standard input and collects both outputs through
 * three pipes, then reports how it ended. Arguments and environment are prepared before the fork,
 * and the child only sets signals, limits, folder and descriptors before exec. The parent serves
 * all pipes from one poll loop, so neither side waits on a full pipe while the other does the
 * same. The loop ends when both outputs close, the time runs out or poll fails; the child is then
 * waited for.
 */
#include "support/run_binary.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

extern char** environ;

namespace testing_support {

std::filesystem::path game_binary() { return VELMO_BINARY; }

std::string RunResult::describe() const {
  std::ostringstream s;
  if (timed_out) s << "timed out; ";
  // After a timeout both parts appear, because the child was ended with SIGKILL.
  if (signal != 0) s << "killed by signal " << signal << " (" << ::strsignal(signal) << ")";
  else s << "exit code " << exit_code;
  s << "\n--- stdout ---\n" << out.substr(0, 4000) << "\n--- stderr ---\n" << err.substr(0, 4000);
  return s.str();
}

namespace {

// Owns both ends of a pipe. They are opened close-on-exec so the started program keeps only the
// copies made by dup2; a leftover writing end of its own input would keep it from seeing the end
// of that input.
struct Pipe {
  int fd[2] = {-1, -1};
  bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
  static void close_fd(int& f) {
    if (f >= 0) ::close(f);
    // The -1 marks the end as closed: the destructor then leaves it alone, and the poll loop stops
    // watching it.
    f = -1;
  }
  ~Pipe() {
    close_fd(fd[0]);
    close_fd(fd[1]);
  }
};

// The child's environment: ours, made headless and without a locale, plus the caller's entries.
std::vector<std::string> child_environment(const RunOptions& o) {
  // A map keeps one entry for each name, so later steps replace earlier ones. The order decides
  // who wins: the caller's entries override the headless settings, and unset removes a name
  // whatever set it.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    // Splits at the first '=', so a value may hold more of them: "A=b=c" is A with the value
    // "b=c".
    auto eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  env.erase("DISPLAY");
  // The game speaks the locale's language: English unless a test asks for another.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) env.erase(name);
  env["SDL_VIDEODRIVER"] = "offscreen";
  env["SDL_RENDER_DRIVER"] = "software";
  env["SDL_AUDIODRIVER"] = "dummy";
  env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
  for (const auto& [k, v] : o.env) env[k] = v;
  for (const std::string& k : o.unset) env.erase(k);
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

}  // namespace

RunResult run_binary(const std::vector<std::string>& args, const RunOptions& o) {
  RunResult r;
  // A child that stops reading its input early must not take the test down with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);

  const std::string program = (o.program.empty() ? game_binary() : o.program).string();
  std::vector<std::string> argv_s{program};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of argv_s, which must not be changed or destroyed before
  // exec. The null at the end is required by execve.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = child_environment(o);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string cwd = o.cwd.string();
  Pipe in, out, err;
  if (!in.open() || !out.open() || !err.open()) {
    r.err = std::string("pipe: ") + std::strerror(errno);
    return r;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    r.err = std::string("fork: ") + std::strerror(errno);
    return r;
  }
  // The child leaves through _exit, so the test program's exit handlers and buffered output do not
  // run twice. Code 126 means a limit or the folder could not be set, 127 that exec failed.
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. An ignored signal stays ignored
    // across exec, so the child gets SIGPIPE back as the game would have it.
    ::signal(SIGPIPE, SIG_DFL);
    // A signal the test sends is received as in a foreground shell, even when this test
    // itself runs in the background with it ignored.
    if (o.send_signal > 0) ::signal(o.send_signal, SIG_DFL);
    if (o.file_size_limit >= 0) {
      rlimit lim{static_cast<rlim_t>(o.file_size_limit), static_cast<rlim_t>(o.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
    }
    if (o.address_space_limit >= 0) {
      rlimit lim{static_cast<rlim_t>(o.address_space_limit), static_cast<rlim_t>(o.address_space_limit)};
      if (::setrlimit(RLIMIT_AS, &lim) != 0) ::_exit(126);
    }
    // This comes before exec, so a relative program path is looked up from the new folder.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(in.fd[0], 0);
    ::dup2(out.fd[1], 1);
    ::dup2(err.fd[1], 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent must drop its copies of the child's ends: while it held a writing end of the
  // outputs, reading them would never reach the end.
  Pipe::close_fd(in.fd[0]);
  Pipe::close_fd(out.fd[1]);
  Pipe::close_fd(err.fd[1]);
  ::fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

  // Input may be larger than the pipe holds. Its end is non-blocking, so a write takes what fits
  // and the rest follows when poll reports room.
  std::size_t written = 0;
  // With nothing to send, the child sees the end of its input at once.
  if (o.stdin_text.empty()) Pipe::close_fd(in.fd[1]);
  const auto deadline = std::chrono::steady_clock::now() + o.timeout;
  char buffer[65536];
  while (out.fd[0] >= 0 || err.fd[0] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      r.timed_out = true;
      break;
    }
    pollfd fds[3];
    int n = 0;
    // Closed ends are left out of the poll list, so positions shift; slots leads from a position
    // back to the descriptor in its Pipe, and closing it there sets that one to -1.
    int* slots[3];
    auto watch = [&](int& fd, short events) {
      if (fd < 0) return;
      fds[n] = {fd, events, 0};
      slots[n++] = &fd;
    };
    watch(out.fd[0], POLLIN);
    watch(err.fd[0], POLLIN);
    watch(in.fd[1], POLLOUT);
    // Waits at most a second at a time, or less when the deadline is nearer.
    if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) {
      if (errno == EINTR) continue;
      ::kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      int& fd = *slots[i];
      if (fd == in.fd[1]) {
        const ssize_t w = ::write(fd, o.stdin_text.data() + written, o.stdin_text.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        // Closing after the last byte gives the child its end of input. Errors other than "try
        // again" or an interruption, such as the child having closed its side, end the feeding
        // without failing the run.
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == o.stdin_text.size()) Pipe::close_fd(fd);
      } else {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) (fd == out.fd[0] ? r.out : r.err).append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR)) Pipe::close_fd(fd);
        // Searches all the output so far, so a text split between two reads is still found. The
        // flag makes sure the signal goes out once.
        if (o.send_signal > 0 && !r.signal_sent && r.out.find(o.signal_when_out_has) != std::string::npos) {
          ::kill(pid, o.send_signal);
          r.signal_sent = true;
        }
      }
    }
  }
  int status = 0;
  // Collects the child after a kill too, so no zombie is left, and tries again when a signal
  // interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

}  // namespace testing_support
