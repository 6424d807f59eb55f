/*
 * Turns a key's written name into an input event by comparing a lowercased copy with fixed
 * spellings. An optional shift prefix is cut off first, then the table of game keys is tried, then
 * the names that ask to go back or toggle fullscreen. A name that matches none of them gives
 * nullopt.
 */
#include "engine/core/input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F are where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

std::optional<InputEvent> key_event_from_name(std::string_view name) {
  std::string n = lower(name);
  const bool shift = n.rfind("shift+", 0) == 0;
  // "Shift+Tab" goes on as "tab" with `shift` set. The prefix is cut once, so "shift+shift+tab"
  // matches nothing.
  if (shift) n.erase(0, 6);
  struct Named {
    const char* name;
    Key key;
  };
  static constexpr std::array<Named, 8> kKeys{{{"tab", Key::tab},
                                               {"return", Key::enter},
                                               {"keypad enter", Key::enter},
                                               {"space", Key::space},
                                               {"left", Key::left},
                                               {"right", Key::right},
                                               {"up", Key::up},
                                               {"down", Key::down}}};
  for (const Named& k : kKeys)
    if (n == k.name) return InputEvent::of_key(k.key, shift);
  // `shift` is not passed on from here down: "Shift+Escape" gives the same event as "Escape".
  if (n == "escape" || n == "ac back") {
    InputEvent back;
    back.type = InputEvent::Type::back_request;
    back.from = n == "escape" ? BackFrom::escape : BackFrom::back_key;
    return back;
  }
  if (n == "f11" || n == "alt+return" || n == "alt+keypad enter") {
    InputEvent toggle;
    toggle.type = InputEvent::Type::toggle_fullscreen;
    return toggle;
  }
  return std::nullopt;
}

}  // namespace engine
