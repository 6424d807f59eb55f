// The screenshot command on the SDL platform: the frame drawn by SDL's renderer, read back
// and written as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

using testing_support::run_script;

TEST(Script, ScreenshotWritesAPng) {
  TestApp t;
  auto file = t.dir.path / "shot.png";
  testing_support::ScriptResult r = run_script(t, "wait 0.1\nscreenshot " + file.string() + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  ASSERT_EQ(in.gcount(), 24);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, head.begin()));
  EXPECT_EQ(std::string(head.begin() + 12, head.begin() + 16), "IHDR");
  auto be32 = [&](int at) {
    return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 1280u);

  // A place that cannot be written is a mistake of the script.
  r = run_script(t, "screenshot " + (t.dir.path / "no" / "such" / "dir" / "x.png").string() + "\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("could not write screenshot"), std::string::npos) << r.err;
}
