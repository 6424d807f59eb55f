/*
 * Parses strict whole numbers and walks UTF-8 text character by character. utf8_printable() is the
 * shared judge of a multi-byte sequence: printable() escapes what it refuses, utf8_characters()
 * splits that into single bytes, and code_point() decodes only what it accepts in full. The views
 * from utf8_characters() point into the caller's text, which must outlive them.
 */
#include "engine/core/text_checks.hpp"

#include <algorithm>
#include <charconv>

namespace engine {

std::optional<std::uint64_t> plain_whole(std::string_view s) {
  // "0" passes, "007" does not.
  if (s.empty() || (s.size() > 1 && s.front() == '0')) return std::nullopt;
  if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Digits alone can still overflow: 18446744073709551616 is one more than 64 bits hold, and
  // from_chars reports it in `ec`.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

namespace {

// Length of the valid UTF-8 sequence of a printable character at the start of `s`, or 0.
std::size_t utf8_printable(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty.
  const unsigned char lead = byte(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    if (lead == 0xC2) lo = 0xA0;  // U+0080..U+009F are the C1 controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // The length is tested first, so that byte(1) does not read past the end. Only the second byte
  // has a narrowed range; later ones may be any continuation byte.
  if (s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += s[i++];
      continue;
    }
    if (std::size_t n = c >= 0x80 ? utf8_printable(s.substr(i)) : 0) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    // Steps over one byte only, so a broken sequence loses nothing after it: the bytes E2 28 come
    // out as "\xe2(".
    ++i;
  }
  return out;
}

std::vector<std::string_view> utf8_characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = static_cast<unsigned char>(s[i]) >= 0x80 ? utf8_printable(s.substr(i)) : 1;
    // A refused byte still counts as one, or the loop would not advance.
    if (n == 0) n = 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

char32_t code_point(std::string_view c) {
  if (c.empty()) return 0xFFFD;
  const auto lead = static_cast<unsigned char>(c[0]);
  if (c.size() == 1) return lead < 0x80 ? lead : 0xFFFD;
  if (utf8_printable(c) != c.size()) return 0xFFFD;
  // The mask strips the length bits from the lead byte, and each further byte adds six bits: E2 82
  // AC gives 0x2, then 0x82, then 0x20AC.
  char32_t v = lead & (c.size() == 2 ? 0x1F : c.size() == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < c.size(); ++i) v = (v << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
  return v;
}

}  // namespace engine
