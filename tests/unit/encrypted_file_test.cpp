/*
 * Checks the engine's file functions on real files: encrypted saves must come back whole or be
 * refused with the right status, and a failed write must leave the old file and no leftovers. A
 * test works in its own temporary directory, made by the fixture before the body and removed after
 * it, so the exact directory listings used here are meaningful. Damage is made by reading the raw
 * bytes, changing them and writing them back around the code under test. Some tests change state
 * of the whole process (errno, the umask, a file-size limit, a signal handler) and must put the
 * lasting parts back before they end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/io/atomic_file.hpp"
#include "engine/io/encrypted_file.hpp"

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::io::read_encrypted;
using engine::io::read_file;
using engine::io::ReadStatus;
using engine::io::write_encrypted;
using engine::io::write_file_atomic;

namespace engine::io {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// ReadStatus; without it a failed comparison would not show the status by name.
void PrintTo(ReadStatus s, std::ostream* os) {
  // Indexed by the enumerator's value, so the order must match ReadStatus. A new status needs its
  // name here too, or the lookup runs past the array.
  static const char* const names[] = {"ok", "missing", "unreadable", "too_large", "damaged"};
  *os << names[static_cast<int>(s)];
}
}  // namespace engine::io

namespace {

// The near misses in the wrong-password test are spelled after this value; change them together.
constexpr const char* kPass = "71kov";

// Byte offsets of the save layout: magic | salt | nonce | tag | ciphertext.
constexpr std::size_t kSalt = 8, kNonce = 24, kTag = 48, kCipher = 64;

class EncryptedFile : public ::testing::Test {
 protected:
  // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
  // directory.
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the template must be a writable string, and dir_
    // may be taken from it only after the call.
    std::string tmpl = (fs::temp_directory_path() / "velmo-io-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    save_ = dir_ / "progress.sav";
  }
  void TearDown() override {
    std::error_code ec;
    // Removing entries needs write and search rights on the directory, so the owner's bits are
    // added first. The error_code overloads keep a failed clean-up from throwing out of TearDown.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string,
  // not as an error.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and the
  // file closed before the caller goes on. It overwrites in place and bypasses the atomic write.
  static void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Tests compare the whole set, so a forgotten temporary shows up as an extra name.
  std::set<std::string> names_in(const fs::path& d) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  fs::path save_;
};

TEST_F(EncryptedFile, RoundTripsAnyText) {
  // The s suffix keeps the third text at its full 12 bytes; as a plain literal it would end at the
  // NUL after 3. Its last two bytes are not valid UTF-8, so text must be handled as raw bytes.
  const std::string texts[] = {
      "",
      R"({"level":3,"stars":[1,2,3]})",
      "nul\0inside\xff\x80"s,
      std::string(200'000, 'x'),
  };
  for (const std::string& text : texts) {
    ASSERT_TRUE(write_encrypted(save_, kPass, text));
    // The ciphertext is as long as the text, without padding: the empty text makes a file of 64
    // bytes, the longest one 200,064.
    EXPECT_EQ(fs::file_size(save_), text.size() + kCipher);
    const auto got = read_encrypted(save_, kPass);
    EXPECT_EQ(got.status, ReadStatus::ok);
    EXPECT_EQ(got.text, text);
  }
  // Plain text never shows on disk, and a fresh salt and nonce make each save unique.
  ASSERT_TRUE(write_encrypted(save_, kPass, "stars stars stars"));
  const std::string first = slurp(save_);
  ASSERT_TRUE(write_encrypted(save_, kPass, "stars stars stars"));
  const std::string second = slurp(save_);
  EXPECT_EQ(first.find("stars"), std::string::npos);
  EXPECT_EQ(first.substr(0, 8), "VPSAVE1\n");
  // The second argument is a length, not an end: the salt is 24 - 8 = 16 bytes and the nonce 48 -
  // 24 = 24.
  EXPECT_NE(first.substr(kSalt, kNonce - kSalt), second.substr(kSalt, kNonce - kSalt));
  EXPECT_NE(first.substr(kNonce, kTag - kNonce), second.substr(kNonce, kTag - kNonce));
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"progress.sav"});
}

TEST_F(EncryptedFile, WrongPasswordIsDamaged) {
  ASSERT_TRUE(write_encrypted(save_, kPass, "level 7"));
  // One letter in another case, one letter short, a space too many, and nothing at all: the
  // password must not be folded, cut or trimmed.
  for (const char* wrong : {"71koV", "71ko", "71kov ", ""}) {
    const auto got = read_encrypted(save_, wrong);
    EXPECT_EQ(got.status, ReadStatus::damaged) << '"' << wrong << '"';
    // A caller who overlooks the status still gets no half-decrypted text.
    EXPECT_TRUE(got.text.empty());
  }
  // An empty password is a password like any other.
  ASSERT_TRUE(write_encrypted(save_, "", "level 7"));
  EXPECT_EQ(read_encrypted(save_, "").text, "level 7");
  EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::damaged);
}

// A key made ahead of the read is the read's key only for the same file, password and
// salt: a file saved anew meanwhile, another password, another file, a damaged salt all
// read as without it; a FIFO or a missing file keeps the key maker from nothing.
TEST_F(EncryptedFile, AKeyMadeAheadReadsAsTheReadsOwn) {
  using engine::io::prefetch_key;
  // Both files share one password, so their keys can differ only through the salt.
  const fs::path other = dir_ / "other.sav";
  ASSERT_TRUE(write_encrypted(save_, kPass, "level 7"));
  ASSERT_TRUE(write_encrypted(other, kPass, "level 9"));
  prefetch_key(save_, kPass);
  EXPECT_EQ(read_encrypted(save_, kPass).text, "level 7");

  // This key belongs to the old salt. The save that follows makes it stale, and the read must
  // derive its own.
  prefetch_key(save_, kPass);
  ASSERT_TRUE(write_encrypted(save_, kPass, "level 8"));  // a new salt
  EXPECT_EQ(read_encrypted(save_, kPass).text, "level 8");

  prefetch_key(save_, "not-the-password");
  EXPECT_EQ(read_encrypted(save_, kPass).text, "level 8");
  prefetch_key(save_, kPass);
  // The reverse case: the right key lies ready, yet it must not let a wrong password in.
  EXPECT_EQ(read_encrypted(save_, "not-the-password").status, ReadStatus::damaged);
  prefetch_key(other, kPass);
  EXPECT_EQ(read_encrypted(save_, kPass).text, "level 8");
  EXPECT_EQ(read_encrypted(other, kPass).text, "level 9");

  prefetch_key(save_, kPass);
  std::string bytes = slurp(save_);
  // The salt changes after the key was made. A read that took the ready key without comparing
  // salts could miss the damage.
  bytes[kSalt] = static_cast<char>(bytes[kSalt] ^ 1);
  spit(save_, bytes);
  EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::damaged);

  // Nobody opens the other end of this FIFO, so a plain blocking open for reading would wait for
  // ever. The reads below show that later work still gets done.
  const fs::path fifo = dir_ / "fifo.sav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  prefetch_key(fifo, kPass);
  prefetch_key(dir_ / "missing.sav", kPass);
  EXPECT_EQ(read_encrypted(dir_ / "missing.sav", kPass).status, ReadStatus::missing);
  ASSERT_TRUE(write_encrypted(save_, kPass, "level 3"));
  EXPECT_EQ(read_encrypted(save_, kPass).text, "level 3");
}

TEST_F(EncryptedFile, AnyFlippedBitIsDamaged) {
  const std::string text = "unlocked: 1 2 3 4 5";
  ASSERT_TRUE(write_encrypted(save_, kPass, text));
  const std::string good = slurp(save_);
  ASSERT_EQ(good.size(), kCipher + text.size());
  struct Case { const char* part; std::size_t at; };
  // First and last byte of each field, to catch a check that is off by one at a border. With 19
  // bytes of text the file has 83 bytes, and the last case hits offset 82.
  const Case cases[] = {
      {"magic first", 0},         {"magic last", kSalt - 1},
      {"salt first", kSalt},      {"salt last", kNonce - 1},
      {"nonce first", kNonce},    {"nonce last", kTag - 1},
      {"tag first", kTag},        {"tag last", kCipher - 1},
      {"ciphertext first", kCipher}, {"ciphertext last", good.size() - 1},
  };
  for (const Case& c : cases) {
    for (unsigned char bit : {0x01, 0x80}) {
      // Starts from the good bytes each time, so exactly one bit is wrong per read.
      std::string bad = good;
      bad[c.at] = static_cast<char>(bad[c.at] ^ bit);
      spit(save_, bad);
      const auto got = read_encrypted(save_, kPass);
      EXPECT_EQ(got.status, ReadStatus::damaged) << c.part << " bit " << int(bit);
      EXPECT_TRUE(got.text.empty()) << c.part;
    }
  }
  // The untouched bytes still open, so the failures above came from the flips and not from the
  // rewriting.
  spit(save_, good);
  EXPECT_EQ(read_encrypted(save_, kPass).text, text);
}

TEST_F(EncryptedFile, TruncatedOrExtendedIsDamaged) {
  ASSERT_TRUE(write_encrypted(save_, kPass, "best score 12345"));
  const std::string good = slurp(save_);
  // Cuts at and around the field borders. Length 64 is the telling one: it has the size of a valid
  // empty save, so a size check alone cannot refuse it. Length 0 is damaged, not missing, because
  // the file exists.
  for (std::size_t len : {std::size_t{0}, std::size_t{1}, kSalt - 1, kSalt, kNonce, kTag,
                          kCipher - 1, kCipher, good.size() - 1}) {
    spit(save_, good.substr(0, len));
    ASSERT_EQ(fs::file_size(save_), len);
    EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::damaged) << "length " << len;
  }
  // The NUL tail is built by count, since std::string("\0") would be empty and add nothing.
  for (const std::string& tail : {std::string(1, '\0'), std::string("x")}) {
    spit(save_, good + tail);
    EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::damaged) << "one byte more";
  }
}

TEST_F(EncryptedFile, MissingDirectoryAndHugeFiles) {
  EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::missing);
  EXPECT_EQ(read_file(save_, 100), std::nullopt);

  // A directory under the save's name exists but cannot be read as a file, which must be told
  // apart from missing.
  fs::create_directory(save_);
  EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::unreadable);
  EXPECT_EQ(read_file(save_, 100), std::nullopt);
  fs::remove(save_);

  // A sparse 64 GiB file: reading it whole would exhaust memory long before it ended.
  { std::ofstream touch(save_); }
  // The shift is done in uintmax_t because 64 << 30 is 2^36, too big for a 32-bit int.
  fs::resize_file(save_, std::uintmax_t{64} << 30);
  EXPECT_EQ(read_encrypted(save_, kPass).status, ReadStatus::too_large);
  EXPECT_EQ(read_file(save_, 1 << 20), std::nullopt);
}

// The limit counts the header too and is inclusive: 1000 bytes of text make a 1064-byte file,
// which passes with a limit of 1064 and is refused with 1063.
TEST_F(EncryptedFile, MaxBytesBoundsTheFileOnDisk) {
  const std::string text(1000, 'q');
  ASSERT_TRUE(write_encrypted(save_, kPass, text));
  const std::size_t size = fs::file_size(save_);
  EXPECT_EQ(read_encrypted(save_, kPass, size).text, text);
  EXPECT_EQ(read_encrypted(save_, kPass, size - 1).status, ReadStatus::too_large);
  EXPECT_EQ(read_file(save_, size)->size(), size);
  EXPECT_EQ(read_file(save_, size - 1), std::nullopt);
  spit(save_, "");
  // An empty file is a success with an empty string, distinct from the nullopt of a failure.
  EXPECT_EQ(read_file(save_, 0), std::string());
}

// Each case turns the save's place into one where a save must fail, even for root.
TEST_F(EncryptedFile, FailedSaveLeavesOldFileAndNoTemporary) {
  // The target is a non-empty directory: the temporary is written, the rename fails.
  const fs::path as_dir = dir_ / "as_dir";
  fs::create_directory(as_dir);
  spit(as_dir / "keep", "inner");
  // errno tells why, through the clean-up of the temporary.
  errno = 0;
  EXPECT_FALSE(write_file_atomic(as_dir, "new bytes"));
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  EXPECT_FALSE(write_encrypted(as_dir, kPass, "new text"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(slurp(as_dir / "keep"), "inner");

  // The parent is a regular file: no temporary can be made at all.
  spit(dir_ / "blocker", "old");
  // Cleared first, so that a value left by an earlier call cannot satisfy the check.
  errno = 0;
  EXPECT_FALSE(write_file_atomic(dir_ / "blocker" / "progress.sav", "new"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(slurp(dir_ / "blocker"), "old");

  // Both directories are listed, since a leftover temporary could sit beside the target or inside
  // it.
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"as_dir", "blocker"}));
  EXPECT_EQ(names_in(as_dir), std::set<std::string>{"keep"});
}

TEST_F(EncryptedFile, SaveThatFailsMidWriteKeepsOldSave) {
  ASSERT_TRUE(write_encrypted(save_, kPass, "old progress"));
  const std::string old_bytes = slurp(save_);

  // A file-size limit holds for root too: the temporary's write stops half way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the code can handle.
  auto* old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again. Both
  // writes of 10,000 bytes or more cross 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool wrote = write_encrypted(save_, kPass, std::string(10'000, 'n'));
  const bool wrote_plain = write_file_atomic(save_, std::string(10'000, 'n'));
  // The limit covers the whole process, GoogleTest's own output files included, so the results are
  // kept in variables and checked only after it is lifted.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(wrote);
  EXPECT_FALSE(wrote_plain);
  EXPECT_EQ(slurp(save_), old_bytes);
  EXPECT_EQ(read_encrypted(save_, kPass).text, "old progress");
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"progress.sav"});
}

TEST_F(EncryptedFile, AtomicWriteReplacesAndCreates) {
  ASSERT_TRUE(write_file_atomic(save_, "first"));
  ASSERT_TRUE(write_file_atomic(save_, "second, longer than the first"));
  // Shorter than what it replaces: no tail of the longer text may remain.
  ASSERT_TRUE(write_file_atomic(save_, "3"));
  EXPECT_EQ(read_file(save_, 100), "3");
  ASSERT_TRUE(write_file_atomic(dir_ / "empty", ""));
  EXPECT_EQ(read_file(dir_ / "empty", 100), "");
  // Joining an empty name gives a path that ends in a slash and has no file name, so there is
  // nothing to create.
  EXPECT_FALSE(write_file_atomic(dir_ / "", "no name"));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"empty", "progress.sav"}));
}

// A new file is the user's alone unless asked otherwise; a replaced one keeps whatever
// permission bits the player gave it.
TEST_F(EncryptedFile, PermissionBitsOfNewAndReplacedFiles) {
  // The umask belongs to the process. A fixed 022 makes the expected bits independent of the
  // user's shell.
  const mode_t old_umask = ::umask(022);
  // Keeps the nine read, write and execute bits and drops setuid, setgid and sticky.
  auto mode = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()) & 0777u; };
  ASSERT_TRUE(write_encrypted(save_, kPass, "first"));
  EXPECT_EQ(mode(save_), 0600u);
  fs::permissions(save_, static_cast<fs::perms>(0640));
  ASSERT_TRUE(write_encrypted(save_, kPass, "second"));
  EXPECT_EQ(mode(save_), 0640u);
  EXPECT_EQ(read_encrypted(save_, kPass).text, "second");
  const fs::path shared = dir_ / "shot.png";
  // 0666 without the umask's 022 leaves 0644.
  ASSERT_TRUE(write_file_atomic(shared, "picture", 0666));
  EXPECT_EQ(mode(shared), 0644u) << "the umask applies to a new file";
  ::umask(old_umask);
}

TEST_F(EncryptedFile, RenameNoReplaceNeverTakesAName) {
  spit(dir_ / "a", "A");
  ASSERT_TRUE(engine::io::rename_no_replace(dir_ / "a", dir_ / "b"));
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"b"});
  EXPECT_EQ(slurp(dir_ / "b"), "A");

  spit(dir_ / "c", "C");
  errno = 0;
  // A plain POSIX rename would silently replace b; here both files must stay as they were.
  EXPECT_FALSE(engine::io::rename_no_replace(dir_ / "c", dir_ / "b"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(slurp(dir_ / "b"), "A");
  EXPECT_EQ(slurp(dir_ / "c"), "C");

  // A link is moved as a link; what it points to stays where it is.
  fs::create_symlink(dir_ / "c", dir_ / "link");
  // Had the link been followed, c would be gone from the listing below.
  ASSERT_TRUE(engine::io::rename_no_replace(dir_ / "link", dir_ / "moved"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "moved"));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"b", "c", "moved"}));
}

}  // namespace
