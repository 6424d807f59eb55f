// Every test that skips says so where the test command gathers it: with VELMO_SKIP_LOG
// set, one line "Suite.Name: why" is added to that file for each skipped test, so that a
// run ends by naming them all (scripts/test.sh).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class SkipLog : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { why_.clear(); }
  void OnTestPartResult(const testing::TestPartResult& r) override {
    if (r.skipped() && why_.empty()) why_ = r.message();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    const char* file = std::getenv("VELMO_SKIP_LOG");
    if (!file || !*file || !info.result()->Skipped()) return;
    std::string line = std::string(info.test_suite_name()) + "." + info.name() + ": " + (why_.empty() ? "no reason given" : why_);
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    // One write to a file opened for appending: lines from tests running side by side stay whole.
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
  }

 private:
  std::string why_;
};

[[maybe_unused]] const bool kSkipLog = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new SkipLog);
  return true;
}();

}  // namespace
