/*
 * Runs an X server as a child process for the life of one object. The constructor finds the
 * program, forks it and reads its display number from a pipe; the destructor ends and reaps the
 * child.
 */
#include "support/virtual_screen.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // "/usr/bin:/bin" is tried at 0 and 9, then 14 passes its size of 13 and ends the loop.
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path p = std::filesystem::path(dirs.substr(at, end - at)) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
    at = end + 1;
  }
  return "";
}

VirtualScreen::VirtualScreen(const std::string& size) {
  const std::string xvfb = find_program("Xvfb");
  if (xvfb.empty()) return;
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    // The write end stays open across exec, so its number is still valid in the server.
    const std::string fd = std::to_string(fds[1]), screen = size + "x24";
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its display number once it takes connections.
  std::string number;
  // Ten seconds is the limit for each byte, not for the whole number.
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (pid_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  // kill with -1 would signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

}  // namespace testing_support
