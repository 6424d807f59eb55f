// The benchmark's runner: launches one program the same way every time, watches it from
// outside and says what it saw, one fact a line, for scripts/bench.sh to add up.
//
// Times are CLOCK_MONOTONIC and start at the launch: the child stamps the time in the
// shared probe file just before it calls exec. The present probe (present_probe.c,
// loaded with LD_PRELOAD) stamps the return of every SDL_RenderPresent in the same file.
// CPU time, resident and peak memory come from /proc/PID/stat and /proc/PID/status while
// the program runs, from wait4's usage when it has ended.
//
// A sample is taken at each --sample time and at each line the program writes on its
// standard output (a script's `state` lines mark the moments of a scripted run).
//
// Output:
//   clk_tck N                 clock ticks a second of the CPU figures
//   sample KIND T_MS TICKS RSS_KB HWM_KB PRESENTS LAST_PRESENT_MS ANON_KB FILE_KB SHMEM_KB
//                             KIND: at | line; the resident memory's anonymous, file-backed
//                             and shared parts
//   first_present_ms MS       (- when nothing was presented)
//   last_present_ms MS        the latest present (-, likewise)
//   step_ms STEP MS           the start-up's steps, each the first time (- when it did not
//                             happen): init_called, init_done, shown, present_called
//   presents N
//   exec_to_exit_ms MS
//   maxrss_kb KB              peak resident memory of the whole run
//   cpu_ms MS                 user + system time of the whole run
//   exit CODE | signal N
// Exit code: 0 when the program ended by itself or when asked, with code 0; 1 when it
// failed or a sample could not be taken; 2 for a bad command line; 3 when it ran out of time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include "probe_record.h"
}

namespace {

const char* kUsage =
    "usage: velmo_bench_run [options] -- PROGRAM [ARG...]\n"
    "  --timeout S             end the program (SIGTERM, SIGKILL 2 s later) after S seconds and fail (default 60)\n"
    "  --stdin FILE            the program's standard input (default /dev/null)\n"
    "  --log FILE              append the program's standard output and error to FILE\n"
    "  --probe LIB             preload the present probe LIB (times and counts the presents)\n"
    "  --sample S              take a sample S seconds after the launch (repeatable)\n"
    "  --end-after S           ask the program to end (SIGTERM) S seconds after the launch\n"
    "  --end-at-first-present  ask it to end once its first frame is presented (needs --probe)\n";

int usage(const std::string& why) {
  std::fprintf(stderr, "velmo_bench_run: %s\n%s", why.c_str(), kUsage);
  return 2;
}

std::uint64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

std::optional<double> seconds_arg(const char* s) {
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s || *end != '\0' || !(v >= 0 && v <= 86400)) return std::nullopt;
  return v;
}

struct Sample {
  std::string kind;
  double t_ms = 0;
  long long ticks = -1, rss_kb = -1, hwm_kb = -1, anon_kb = -1, file_kb = -1, shmem_kb = -1;
  std::uint64_t presents = 0;
  double last_present_ms = -1;  // -1: none yet
};

// utime + stime of the whole process, in clock ticks; -1 when it is gone.
long long cpu_ticks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto close = all.rfind(')');  // the name may hold spaces and parentheses
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  for (int i = 3; i <= 15 && rest >> field; ++i) {  // fields counted from 1; state is 3
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}

void memory_kb(pid_t pid, Sample& s) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::pair<const char*, long long*> fields[] = {{"VmRSS:", &s.rss_kb},   {"VmHWM:", &s.hwm_kb},   {"RssAnon:", &s.anon_kb},
                                                       {"RssFile:", &s.file_kb}, {"RssShmem:", &s.shmem_kb}};
  while (std::getline(f, line))
    for (const auto& [name, value] : fields)
      if (line.rfind(name, 0) == 0) *value = std::atoll(line.c_str() + std::strlen(name));
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 60, end_after = -1;
  bool end_at_first = false;
  std::string stdin_file = "/dev/null", log_file, probe;
  std::vector<double> sample_at;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--timeout" || a == "--sample" || a == "--end-after") {
      const char* v = value();
      auto s = v ? seconds_arg(v) : std::nullopt;
      if (!s) return usage(a + " needs a number of seconds from 0 to 86400");
      if (a == "--timeout") timeout = *s;
      if (a == "--sample") sample_at.push_back(*s);
      if (a == "--end-after") end_after = *s;
    } else if (a == "--stdin" || a == "--log" || a == "--probe") {
      const char* v = value();
      if (!v || !*v) return usage(a + " needs a file name");
      (a == "--stdin" ? stdin_file : a == "--log" ? log_file : probe) = v;
    } else if (a == "--end-at-first-present") {
      end_at_first = true;
    } else {
      return usage("unknown option '" + a + "'");
    }
  }
  if (i >= argc) return usage("no program to run");
  if (end_at_first && probe.empty()) return usage("--end-at-first-present needs --probe");
  if (!probe.empty() && access(probe.c_str(), R_OK) != 0) return usage("no present probe at '" + probe + "'");
  std::sort(sample_at.begin(), sample_at.end());

  // The shared record: the child's launch stamp and the probe's presents.
  char probe_path[] = "/tmp/velmo-probe-XXXXXX";
  int pfd = mkstemp(probe_path);
  if (pfd < 0 || ftruncate(pfd, sizeof(ProbeRecord)) != 0) {
    std::perror("velmo_bench_run: probe file");
    return 1;
  }
  auto* record = static_cast<ProbeRecord*>(mmap(nullptr, sizeof(ProbeRecord), PROT_READ | PROT_WRITE, MAP_SHARED, pfd, 0));
  close(pfd);
  if (record == MAP_FAILED) {
    std::perror("velmo_bench_run: probe file");
    unlink(probe_path);
    return 1;
  }
  std::uint64_t exec_ns = 0;

  int in = open(stdin_file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    std::fprintf(stderr, "velmo_bench_run: cannot read '%s': %s\n", stdin_file.c_str(), std::strerror(errno));
    unlink(probe_path);
    return 1;
  }
  int log = -1;
  if (!log_file.empty() && (log = open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) < 0) {
    std::fprintf(stderr, "velmo_bench_run: cannot write '%s': %s\n", log_file.c_str(), std::strerror(errno));
    unlink(probe_path);
    return 1;
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    std::perror("velmo_bench_run: pipe");
    unlink(probe_path);
    return 1;
  }

  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("velmo_bench_run: fork");
    unlink(probe_path);
    return 1;
  }
  if (pid == 0) {
    // Ends with the runner, whatever ends the runner; its own group, so that a timeout
    // ends whatever it started too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    setpgid(0, 0);
    dup2(in, 0);
    dup2(out[1], 1);
    if (log >= 0) dup2(log, 2);
    if (!probe.empty()) {
      const char* old = std::getenv("LD_PRELOAD");
      std::string pre = old && *old ? probe + ":" + old : probe;
      setenv("LD_PRELOAD", pre.c_str(), 1);
      setenv("VELMO_PROBE_FILE", probe_path, 1);
    }
    __atomic_store_n(&record->launch_ns, now_ns(), __ATOMIC_RELEASE);
    execvp(argv[i], argv + i);
    std::fprintf(stderr, "velmo_bench_run: cannot run '%s': %s\n", argv[i], std::strerror(errno));
    _exit(127);
  }
  close(out[1]);
  close(in);
  setpgid(pid, pid);  // also here, so that no signal can go out before the child has its group

  // The launch stamp is the child's last word before exec; wait for it (a few microseconds).
  const std::uint64_t fork_ns = now_ns();
  while ((exec_ns = __atomic_load_n(&record->launch_ns, __ATOMIC_ACQUIRE)) == 0 && now_ns() - fork_ns < 1000000000u)
    usleep(50);
  if (exec_ns == 0) exec_ns = fork_ns;
  const std::uint64_t deadline = exec_ns + static_cast<std::uint64_t>(timeout * 1e9);

  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  std::vector<Sample> samples;
  std::size_t next_sample = 0;
  bool asked_to_end = false, timed_out = false, ended = false, sample_failed = false;
  std::uint64_t kill_at = 0, exit_ns = 0;
  int status = 0;
  rusage usage{};
  std::string pending;

  auto take = [&](const std::string& kind) {
    Sample s;
    s.kind = kind;
    s.t_ms = static_cast<double>(now_ns() - exec_ns) / 1e6;
    s.ticks = cpu_ticks(pid);
    memory_kb(pid, s);
    s.presents = __atomic_load_n(&record->presents, __ATOMIC_ACQUIRE);
    if (std::uint64_t last = __atomic_load_n(&record->last_present_ns, __ATOMIC_ACQUIRE))
      s.last_present_ms = static_cast<double>(last - exec_ns) / 1e6;
    if (s.ticks < 0 || s.rss_kb < 0) sample_failed = true;
    samples.push_back(s);
  };
  auto ask_to_end = [&] {
    if (asked_to_end) return;
    asked_to_end = true;
    kill(pid, SIGTERM);
  };
  auto read_output = [&]() -> bool {
    char buf[65536];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) return false;
    if (log >= 0 && write(log, buf, static_cast<std::size_t>(n)) < 0) {
    }
    pending.append(buf, static_cast<std::size_t>(n));
    std::size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      pending.erase(0, nl + 1);
      if (!ended) take("line");
    }
    return true;
  };

  bool output_open = true;
  while (!ended) {
    const std::uint64_t t = now_ns();
    const double since = static_cast<double>(t - exec_ns) / 1e9;
    while (next_sample < sample_at.size() && since >= sample_at[next_sample]) {
      take("at");
      ++next_sample;
    }
    if (end_after >= 0 && since >= end_after) ask_to_end();
    if (end_at_first && __atomic_load_n(&record->first_present_ns, __ATOMIC_ACQUIRE) != 0) ask_to_end();
    if (!timed_out && t >= deadline) {
      timed_out = true;
      kill(-pid, SIGTERM);
      kill_at = t + 2000000000u;
    }
    if (kill_at && t >= kill_at) {
      kill(-pid, SIGKILL);
      kill_at = 0;
    }
    // Sleep until the next thing to do; a millisecond at most while a present is awaited.
    std::uint64_t wake = timed_out ? (kill_at ? kill_at : t + 100000000u) : deadline;
    if (next_sample < sample_at.size()) wake = std::min(wake, exec_ns + static_cast<std::uint64_t>(sample_at[next_sample] * 1e9));
    if (end_after >= 0 && !asked_to_end) wake = std::min(wake, exec_ns + static_cast<std::uint64_t>(end_after * 1e9));
    if ((end_at_first && !asked_to_end) || pidfd < 0) wake = std::min(wake, t + 1000000u);
    int ms = wake > t ? static_cast<int>((wake - t + 999999) / 1000000) : 0;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {pidfd, POLLIN, 0}};
    int n = poll(output_open ? fds : fds + 1, output_open ? (pidfd >= 0 ? 2 : 1) : (pidfd >= 0 ? 1 : 0), ms);
    if (n < 0 && errno != EINTR) break;
    if (output_open && (fds[0].revents & (POLLIN | POLLHUP))) output_open = read_output();
    pid_t w = wait4(pid, &status, WNOHANG, &usage);
    if (w == pid) {
      exit_ns = now_ns();
      ended = true;
    }
  }
  // What is left in the pipe; never waiting on it (a grandchild could hold it open).
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  while (output_open && read_output()) {
  }
  if (pidfd >= 0) close(pidfd);

  std::printf("clk_tck %ld\n", sysconf(_SC_CLK_TCK));
  for (const Sample& s : samples)
    std::printf("sample %s %.1f %lld %lld %lld %llu %.1f %lld %lld %lld\n", s.kind.c_str(), s.t_ms, s.ticks, s.rss_kb, s.hwm_kb,
                static_cast<unsigned long long>(s.presents), s.last_present_ms, s.anon_kb, s.file_kb, s.shmem_kb);
  const std::uint64_t first = record->first_present_ns;
  if (first)
    std::printf("first_present_ms %.2f\n", static_cast<double>(first - exec_ns) / 1e6);
  else
    std::printf("first_present_ms -\n");
  const std::uint64_t last = record->last_present_ns;
  if (last)
    std::printf("last_present_ms %.2f\n", static_cast<double>(last - exec_ns) / 1e6);
  else
    std::printf("last_present_ms -\n");
  const std::pair<const char*, std::uint64_t> steps[] = {{"init_called", record->init_called_ns},
                                                          {"init_done", record->init_done_ns},
                                                          {"shown", record->shown_ns},
                                                          {"present_called", record->present_called_ns}};
  for (const auto& [step, at] : steps) {
    if (at)
      std::printf("step_ms %s %.2f\n", step, static_cast<double>(at - exec_ns) / 1e6);
    else
      std::printf("step_ms %s -\n", step);
  }
  std::printf("presents %llu\n", static_cast<unsigned long long>(record->presents));
  std::printf("exec_to_exit_ms %.2f\n", static_cast<double>(exit_ns - exec_ns) / 1e6);
  std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  std::printf("cpu_ms %.1f\n", cpu);
  if (WIFSIGNALED(status))
    std::printf("signal %d\n", WTERMSIG(status));
  else
    std::printf("exit %d\n", WEXITSTATUS(status));
  munmap(record, sizeof(ProbeRecord));
  unlink(probe_path);
  if (log >= 0) close(log);

  if (timed_out) {
    std::fprintf(stderr, "velmo_bench_run: '%s' still ran after %g s and was ended\n", argv[i], timeout);
    return 3;
  }
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "velmo_bench_run: '%s' was ended by signal %d\n", argv[i], WTERMSIG(status));
    return 1;
  }
  if (WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "velmo_bench_run: '%s' exited with code %d\n", argv[i], WEXITSTATUS(status));
    return 1;
  }
  if (end_at_first && !first) {
    std::fprintf(stderr, "velmo_bench_run: '%s' ended without presenting a frame\n", argv[i]);
    return 1;
  }
  if (sample_failed || next_sample < sample_at.size()) {
    std::fprintf(stderr, "velmo_bench_run: '%s' ended before every sample was taken\n", argv[i]);
    return 1;
  }
  return 0;
}
