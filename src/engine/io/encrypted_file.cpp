#include "engine/io/encrypted_file.hpp"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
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

 private:
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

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
  if (!key.derive(password, salt)) return {ReadStatus::unreadable, {}};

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
