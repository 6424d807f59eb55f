// Text that comes from outside the game (a command line, a script, a platform's own
// error text): reading whole numbers strictly, and quoting text safely in messages.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A whole number written as plain decimal digits: no sign, no leading zero, no point or
// exponent, no spaces; nothing when it is not one or does not fit in 64 bits.
std::optional<std::uint64_t> plain_whole(std::string_view s);

// The text with every byte a terminal could take as a command written as \xNN: control
// bytes (C0, DEL, and C1 as UTF-8) and bytes that are not part of valid UTF-8. Letters
// of any script stay as they are.
std::string printable(std::string_view s);

// The characters of a UTF-8 text one by one, each as its bytes; a byte that starts no
// valid printable character stands alone.
std::vector<std::string_view> utf8_characters(std::string_view s);
// The code point of one character of utf8_characters (U+FFFD for a byte standing alone).
char32_t code_point(std::string_view character);

}  // namespace engine
