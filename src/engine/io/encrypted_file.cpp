#include "engine/io/encrypted_file.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/io/atomic_file.hpp"

namespace engine::io {
namespace {

// Layout on disk:
//   magic (8) | salt (16) | nonce (24) | tag (16) | ciphertext (text size)
// The tag comes first because that is how crypto_secretbox_easy lays out its output.
constexpr std::array<char, 8> kMagic = {'V', 'P', 'S', 'A', 'V', 'E', '1', '\n'};
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kTagBytes = crypto_secretbox_MACBYTES;
constexpr std::size_t kHeaderBytes = kMagic.size() + kSaltBytes + kNonceBytes;
constexpr std::size_t kEnvelopeBytes = kHeaderBytes + kTagBytes;
static_assert(kSaltBytes == 16 && kNonceBytes == 24 && kTagBytes == 16,
              "the save layout is fixed; a different libsodium must not shift it");

// Key stretching cost. The progress file is not a secret vault: the password is a build
// setting shipped inside the game, so a costly KDF would only slow every save and load
// (the game saves after each level) without keeping out anyone who has the binary.
// Argon2id with 2 passes over 4 MiB costs about 5 ms per save or load on a desktop.
// These numbers are part of the file format: changing them needs a new magic.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 4u << 20;

bool sodium_ready() {
  // sodium_init is itself safe to race, and the static makes it run once.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// libsodium wants real pointers even for empty buffers.
const char* data_or_empty(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }

  bool derive(std::string_view password, const unsigned char* salt) {
    return crypto_pwhash(bytes_.data(), bytes_.size(), data_or_empty(password), password.size(),
                         salt, kOpsLimit, kMemLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
  }
  const unsigned char* data() const { return bytes_.data(); }
  void copy_from(const Key& other) { bytes_ = other.bytes_; }

 private:
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

// The key being made ahead of a read (see prefetch_key), for one file and password.
struct Prefetch {
  std::filesystem::path file;
  std::string password;
  std::array<unsigned char, kSaltBytes> salt{};
  Key key;
  bool ready = false;
  ~Prefetch() { sodium_memzero(password.data(), password.size()); }
};

std::mutex& prefetch_lock() {
  static std::mutex m;
  return m;
}
// Joined at exit if no read took it.
std::future<std::unique_ptr<Prefetch>>& prefetched() {
  static std::future<std::unique_ptr<Prefetch>> f;
  return f;
}

[[maybe_unused]] std::unique_ptr<Prefetch> derive_ahead(std::unique_ptr<Prefetch> p) {  // none in a browser
  // Only a regular file's head, never waiting (a FIFO would block an open for reading).
  std::array<char, kMagic.size() + kSaltBytes> head{};
  const int fd = ::open(p->file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return p;
  struct stat st {};
  const bool read_all = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        ::read(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
  ::close(fd);
  if (!read_all || std::memcmp(head.data(), kMagic.data(), kMagic.size()) != 0 || !sodium_ready()) return p;
  std::memcpy(p->salt.data(), head.data() + kMagic.size(), kSaltBytes);
  p->ready = p->key.derive(p->password, p->salt.data());
  return p;
}

// The key made ahead for this file, password and salt into `key`; false when there is none.
bool take_prefetched(const std::filesystem::path& file, std::string_view password, const unsigned char* salt, Key& key) {
  std::unique_ptr<Prefetch> p;
  {
    std::lock_guard<std::mutex> hold(prefetch_lock());
    if (!prefetched().valid()) return false;
    p = prefetched().get();
  }
  if (!p || !p->ready || p->file != file || p->password != password ||
      sodium_memcmp(p->salt.data(), salt, kSaltBytes) != 0)
    return false;
  key.copy_from(p->key);
  return true;
}

const unsigned char* bytes_of(const std::string& s, std::size_t offset) {
  return reinterpret_cast<const unsigned char*>(s.data()) + offset;
}

ReadResult read_encrypted_impl(const std::filesystem::path& file, std::string_view password,
                               std::size_t max_bytes) {
  std::error_code ec;
  if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
    return {ReadStatus::missing, {}};
  }
  // read_file is the one bounded reader; only when it refuses do we ask why.
  std::optional<std::string> raw = read_file(file, max_bytes);
  if (!raw) {
    const auto size = std::filesystem::file_size(file, ec);  // fails for a directory
    if (!ec && size > max_bytes) return {ReadStatus::too_large, {}};
    return {ReadStatus::unreadable, {}};
  }

  if (raw->size() < kEnvelopeBytes ||
      std::memcmp(raw->data(), kMagic.data(), kMagic.size()) != 0) {
    return {ReadStatus::damaged, {}};
  }
  if (!sodium_ready()) return {ReadStatus::unreadable, {}};

  const unsigned char* salt = bytes_of(*raw, kMagic.size());
  const unsigned char* nonce = salt + kSaltBytes;
  const unsigned char* sealed = nonce + kNonceBytes;
  const std::size_t sealed_size = raw->size() - kHeaderBytes;

  Key key;
  // Argon2 fails only when it cannot get its memory; the file may be fine.
  if (!take_prefetched(file, password, salt, key) && !key.derive(password, salt)) return {ReadStatus::unreadable, {}};

  // A 64-byte file holds an empty text; keep one spare byte so the buffer is never empty.
  std::string text(sealed_size - kTagBytes + 1, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), sealed,
                                 sealed_size, nonce, key.data()) != 0) {
    return {ReadStatus::damaged, {}};
  }
  text.resize(sealed_size - kTagBytes);
  return {ReadStatus::ok, std::move(text)};
}

bool write_encrypted_impl(const std::filesystem::path& file, std::string_view password,
                          std::string_view text) {
  if (!sodium_ready()) {
    errno = ENOSYS;
    return false;
  }
  std::string out(kEnvelopeBytes + text.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  std::memcpy(bytes, kMagic.data(), kMagic.size());
  unsigned char* salt = bytes + kMagic.size();
  unsigned char* nonce = salt + kSaltBytes;
  randombytes_buf(salt, kSaltBytes);
  randombytes_buf(nonce, kNonceBytes);

  Key key;
  // Argon2 fails only when it cannot get its memory.
  if (!key.derive(password, salt)) {
    errno = ENOMEM;
    return false;
  }
  if (crypto_secretbox_easy(nonce + kNonceBytes,
                            reinterpret_cast<const unsigned char*>(data_or_empty(text)),
                            text.size(), nonce, key.data()) != 0) {
    errno = EINVAL;
    return false;
  }
  return write_file_atomic(file, out);
}

}  // namespace

ReadResult read_encrypted(const std::filesystem::path& file, std::string_view password,
                          std::size_t max_bytes) {
  try {
    return read_encrypted_impl(file, password, max_bytes);
  } catch (...) {  // allocation only; bad data must never take the game down
    return {ReadStatus::unreadable, {}};
  }
}

void prefetch_key(const std::filesystem::path& file, std::string_view password) {
#if !defined(__EMSCRIPTEN__)
  try {
    auto p = std::make_unique<Prefetch>();
    p->file = file;
    p->password = std::string(password);
    std::lock_guard<std::mutex> hold(prefetch_lock());
    if (prefetched().valid()) return;  // one ahead at a time
    prefetched() = std::async(std::launch::async, derive_ahead, std::move(p));
  } catch (...) {  // no thread to be had: the read derives its key itself, as ever
  }
#else
  (void)file;
  (void)password;
#endif
}

bool prefetch_pending() {
#if !defined(__EMSCRIPTEN__)
  std::lock_guard<std::mutex> hold(prefetch_lock());
  return prefetched().valid() && prefetched().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
#else
  return false;
#endif
}

bool write_encrypted(const std::filesystem::path& file, std::string_view password,
                     std::string_view text) {
  try {
    return write_encrypted_impl(file, password, text);
  } catch (...) {
    errno = ENOMEM;
    return false;
  }
}

}  // namespace engine::io
