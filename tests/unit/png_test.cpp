// The PNG writer: a file other programs can read, byte for byte the picture we gave it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/png.hpp"

namespace {

namespace fs = std::filesystem;

// Tests of the PNG writer and of its fallback packing without zlib. The picture tests write into a
// folder of their own, read the file back as bytes and split it into chunks, so the checks rest on
// the file and on zlib, not on the writer's word. Other tests look at the folder itself: what is
// left after a refusal, a replacement or a write beside a link. The last test needs no folder and
// compares stored blocks and checksums with zlib in memory.
struct Chunk {
  std::string type;
  std::vector<unsigned char> data;
  // A wrong checksum is recorded, not treated as a broken file, so a test can name the chunk that
  // has it.
  bool crc_ok;
};

// Most significant byte first: 00 00 00 0d gives 13. The caller must make sure four bytes are
// there.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A file that cannot be opened reads as empty, which chunks() then turns into an empty list.
std::vector<unsigned char> read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits a PNG into its chunks; empty when the signature or a length is wrong.
std::vector<Chunk> chunks(const std::vector<unsigned char>& f) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return {};
  std::vector<Chunk> out;
  for (std::size_t at = 8; at < f.size();) {
    // 12 bytes are the least a chunk takes: length, type and checksum around no data. Checked
    // first, so the subtraction below cannot wrap.
    if (f.size() - at < 12) return {};
    std::uint32_t len = be32(&f[at]);
    if (f.size() - at - 12 < len) return {};
    Chunk c{std::string(f.begin() + static_cast<long>(at) + 4, f.begin() + static_cast<long>(at) + 8),
            std::vector<unsigned char>(f.begin() + static_cast<long>(at) + 8, f.begin() + static_cast<long>(at + 8 + len)),
            false};
    // The checksum covers the type and the data but not the length, hence the start at +4 and len
    // + 4 bytes.
    uLong crc = crc32(crc32(0L, Z_NULL, 0), &f[at + 4], len + 4);
    c.crc_ok = crc == be32(&f[at + 8 + len]);
    out.push_back(std::move(c));
    at += 12 + len;
  }
  return out;
}

class PngTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmo_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs after a failed ASSERT too, so the folder does not outlive its test.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngTest, WritesHeaderAndPixelsThatReadBack) {
  // 3 x 2 pixels in rows of 16 bytes: the 4 bytes of padding must not reach the file.
  const int w = 3, h = 2, stride = 16;
  // The largest pixel byte is 100 + 11 * 7 = 177, so padding of 0xee (238) cannot pass for a
  // pixel.
  std::vector<unsigned char> px(stride * h, 0xee);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) px[static_cast<std::size_t>(y * stride + x)] = static_cast<unsigned char>(y * 100 + x * 7);
  const fs::path file = dir_ / "pic.png";
  ASSERT_TRUE(engine::io::write_png(file, w, h, px.data(), stride));

  std::vector<Chunk> cs = chunks(read_all(file));
  ASSERT_GE(cs.size(), 3u);
  EXPECT_EQ(cs.front().type, "IHDR");
  EXPECT_EQ(cs.back().type, "IEND");
  for (const Chunk& c : cs) EXPECT_TRUE(c.crc_ok) << c.type;
  const std::vector<unsigned char>& ihdr = cs.front().data;
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(be32(&ihdr[0]), 3u);
  EXPECT_EQ(be32(&ihdr[4]), 2u);
  EXPECT_EQ(ihdr[8], 8);   // bits per channel
  EXPECT_EQ(ihdr[9], 6);   // RGBA
  EXPECT_EQ(ihdr[12], 0);  // not interlaced

  // The IDAT chunks together hold one zlib stream, so they are joined before unpacking.
  std::vector<unsigned char> packed;
  for (const Chunk& c : cs)
    if (c.type == "IDAT") packed.insert(packed.end(), c.data.begin(), c.data.end());
  // The rows need (12 + 1) * 2 = 26 bytes; the 16 spare ones let an overlong stream unpack and
  // fail on its size.
  std::vector<unsigned char> raw(static_cast<std::size_t>((w * 4 + 1) * h) + 16);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  ASSERT_EQ(raw_size, static_cast<uLongf>((w * 4 + 1) * h));
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = &raw[static_cast<std::size_t>(y * (w * 4 + 1))];
    EXPECT_EQ(row[0], 0) << "filter of row " << y;
    // File rows start 13 bytes apart, source rows 16.
    for (int x = 0; x < w * 4; ++x) EXPECT_EQ(row[1 + x], px[static_cast<std::size_t>(y * stride + x)]) << y << "," << x;
  }
}

TEST_F(PngTest, RefusesWhatItCannotWriteAndLeavesNoFile) {
  std::vector<unsigned char> px(64, 1);
  struct Case {
    const char* what;
    fs::path file;
    int w, h, stride;
    const unsigned char* data;
  };
  const Case cases[] = {
      {"missing folder", dir_ / "no" / "such" / "pic.png", 2, 2, 8, px.data()},
      {"zero width", dir_ / "a.png", 0, 2, 8, px.data()},
      {"zero height", dir_ / "b.png", 2, 0, 8, px.data()},
      {"rows overlap", dir_ / "c.png", 2, 2, 7, px.data()},
      {"no pixels", dir_ / "d.png", 2, 2, 8, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(engine::io::write_png(c.file, c.w, c.h, c.data, c.stride)) << c.what;
    EXPECT_FALSE(fs::exists(c.file)) << c.what;
  }
  // Also catches leftovers under other names, and a "no" folder made on the way.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PngTest, ReplacesAnOlderFile) {
  const fs::path file = dir_ / "shot.png";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the picture is written.
  std::ofstream(file) << "not a picture";
  std::vector<unsigned char> px(4 * 4 * 4, 200);
  ASSERT_TRUE(engine::io::write_png(file, 4, 4, px.data(), 16));
  std::vector<Chunk> cs = chunks(read_all(file));
  ASSERT_FALSE(cs.empty());
  EXPECT_EQ(be32(&cs.front().data[0]), 4u);
  EXPECT_TRUE(fs::is_regular_file(file));
  // One entry means no working file stayed beside the picture.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Links lying where the picture goes are never followed: what they point to stays as it
// was, and the picture lands at the name asked for as a file of its own.
TEST_F(PngTest, NeverWritesThroughALinkBesideOrAtTheTarget) {
  const fs::path file = dir_ / "shot.png";
  for (const char* link : {"shot.png.part", "shot.png"}) {
    SCOPED_TRACE(link);
    const fs::path victim = dir_ / "notes.txt";
    std::ofstream(victim) << "a player's own text";
    fs::create_symlink(victim, dir_ / link);
    std::vector<unsigned char> px(4 * 4 * 4, 90);
    ASSERT_TRUE(engine::io::write_png(file, 4, 4, px.data(), 16));
    std::vector<unsigned char> kept = read_all(victim);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "a player's own text");
    // symlink_status looks at the name itself; following a link would report notes.txt as a
    // regular file and hide the failure.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_FALSE(chunks(read_all(file)).empty());
    // A fresh folder each round: create_symlink fails on a name already taken, and the first round
    // leaves a shot.png.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
}

}  // namespace

// The browser's build has no zlib: its PNGs carry stored deflate blocks and our own CRC.
// zlib reads them back byte for byte, across the 65535-byte block limit too.
TEST(PngWithoutZlib, StoredBlocksAndCrcAgreeWithZlib) {
  // 65535 bytes just fill one block, 65536 spill one byte into a second, and 200000 need at least
  // four.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{200000}}) {
    SCOPED_TRACE(size);
    std::vector<unsigned char> data(size);
    // Neighbouring bytes differ, so a lost or shifted one shows: 0 gives 0, 1 gives 7919 >> 3 =
    // 989, kept as 221.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>((i * 7919) >> 3);
    const std::vector<unsigned char> packed = engine::io::zlib_stored(data.data(), data.size());
    // The extra byte keeps the buffer from being empty at size 0 and makes room for a byte too
    // many to show.
    std::vector<unsigned char> back(size + 1);
    uLongf back_size = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &back_size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    // Cut to what was unpacked, so the comparison checks the length as well.
    back.resize(back_size);
    EXPECT_EQ(back, data);
    EXPECT_EQ(engine::io::crc32_of(data.data(), data.size()),
              crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
  }
}
