// A virtual X server of a test's own (Xvfb), for what needs a real X11 session: the desktop's
// windows, and the accelerated renderer on Mesa's GL.
#pragma once
#include <sys/types.h>

#include <string>

namespace testing_support {

// The program's path on PATH; "" when it is not there.
std::string find_program(const std::string& name);

// Started with a screen of `size` ("1366x768"); it picks a free display number itself, so
// tests that run at once never share one. Stopped when the object goes.
class VirtualScreen {
 public:
  explicit VirtualScreen(const std::string& size);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // "" when there is no server: Xvfb is missing or did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
