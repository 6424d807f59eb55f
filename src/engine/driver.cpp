#include "engine/driver.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/text_checks.hpp"

namespace engine {

nlohmann::json Driver::state() const {
  nlohmann::json out = nlohmann::json::object();
  const Element* scene = app_.current_scene();
  out["screen"] = scene ? nlohmann::json(scene->name()) : nlohmann::json(nullptr);
  out["layout"] = app_.current_scene_path();
  const Vec2 logical = app_.logical_size();
  out["size"] = {logical.x, logical.y};
  const Vec2 design = app_.design_size();
  out["design"] = {{"orientation", app_.landscape() ? "landscape" : "portrait"}, {"size", {design.x, design.y}}};
  const WindowInfo window = app_.window_info();
  out["window"] = {{"title", window.title},
                   {"position", {window.x, window.y}},
                   {"size", {window.w, window.h}},
                   {"minimum", {window.min_w, window.min_h}},
                   {"fullscreen", window.fullscreen}};
  out["frame"] = app_.frame();
  out["time"] = app_.now();
  // The focus first, so that the screen can say more about what holds it.
  if (const Element* f = app_.focus().current()) {
    Vec2 c = f->global_rect().center();
    out["focus"] = {{"name", f->name()}, {"center", {c.x, c.y}}, {"ring", app_.focus().ring_shown()}};
  } else {
    out["focus"] = nullptr;
  }
  const Element* h = app_.hovered();
  out["hover"] = h ? nlohmann::json(h->name()) : nlohmann::json(nullptr);
  for (auto& c : app_.root().children()) describers_.describe(*c, out);
  return out;
}

// On the real clock a frame is a pass of the game's own loop, which sleeps while nothing
// moves: a sixtieth of a second at most here, so that a script's frame stays a frame.
void Driver::frames(int n) {
  for (int i = 0; i < n && !app_.quitting(); ++i) app_.loop_once(1.0 / 60.0);
}

void Driver::wait(double seconds) {
  if (app_.options().virtual_clock) {
    frames(static_cast<int>(std::lround(seconds * 60.0)));
    return;
  }
  // The game's loop as in play, for that long: it sleeps when nothing moves, and draws
  // as often as it does in play when something does. A millisecond more per sleep, as
  // the platform's wait counts whole milliseconds down.
  const double end = app_.now() + seconds;
  while (!app_.quitting() && app_.now() < end) app_.loop_once(std::min(5.0, end - app_.now() + 0.001));
}

void Driver::press(Vec2 p) {
  app_.push_input({InputEvent::Type::pointer_press, p});
  frames(1);
}

void Driver::move(Vec2 p) {
  app_.push_input({InputEvent::Type::pointer_move, p});
  frames(1);
}

void Driver::release(Vec2 p) {
  app_.push_input({InputEvent::Type::pointer_release, p});
  frames(1);
}

void Driver::drag(Vec2 from, Vec2 to, double seconds) {
  press(from);
  if (app_.options().virtual_clock) {
    int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    for (int i = 1; i <= steps && !app_.quitting(); ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  } else {
    // One move a frame, as many frames as the game makes, the pointer where the clock says.
    const double start = app_.now();
    for (double f = 0; f < 1 && !app_.quitting();) {
      f = seconds > 0 ? std::min(1.0, (app_.now() - start) / seconds) : 1.0;
      move(from + (to - from) * static_cast<float>(f));
    }
  }
  release(to);
}

Element* Driver::find_visible(std::string_view name) const {
  auto visible_match = [&](Element* e) { return e && e->visible_in_tree() ? e : nullptr; };
  if (name.find('/') != std::string_view::npos) {
    if (Element* s = app_.current_scene())
      if (Element* e = visible_match(s->get(name))) return e;
    return visible_match(app_.root().get(name));
  }
  // Prefer a visible match anywhere in the tree, searching the current screen first.
  std::function<Element*(Element*)> search = [&](Element* e) -> Element* {
    for (auto& c : e->children()) {
      if (!c->visible()) continue;
      if (c->name() == name) return c.get();
      if (Element* f = search(c.get())) return f;
    }
    return nullptr;
  };
  if (Element* s = app_.current_scene()) {
    if (s->name() == name) return s;
    if (Element* e = search(s)) return e;
  }
  return search(&app_.root());
}

bool Driver::tap(std::string_view name) {
  Element* e = find_visible(name);
  if (!e) return false;
  Vec2 c = e->global_rect().center();
  press(c);
  release(c);
  return true;
}

void Driver::back(BackFrom from) {
  InputEvent e{InputEvent::Type::back_request, {}};
  e.from = from;
  app_.push_input(e);
  frames(1);
}

void Driver::key(const InputEvent& e) {
  app_.push_input(e);
  frames(2);
}

void Driver::resize(int w, int h) {
  InputEvent e{InputEvent::Type::resize, {}};
  e.width = w;
  e.height = h;
  app_.push_input(e);
  frames(1);
}

std::optional<double> ScriptRunner::number(const std::string& s) {
  double v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
  // A standard library without from_chars for real numbers (the browser's): strtod, held
  // to what from_chars takes, so a script reads the same everywhere. No leading space or
  // plus sign, no hexadecimal, nothing too large for a double or too small for any but 0.
  const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
      (s.size() > digits + 1 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')))
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  v = std::strtod(s.c_str(), &end);
  if ((errno == ERANGE && v == 0) || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
#endif
  return v;
}

namespace {
std::optional<std::string> need(const ScriptRunner::Args& a, std::size_t lo, std::size_t hi) {
  if (a.size() < lo || a.size() > hi) {
    return "expects " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) + " argument" +
           (hi == 1 ? "" : "s") + ", got " + std::to_string(a.size());
  }
  return std::nullopt;
}

// Reads arguments as numbers; fills `out` or names the bad one.
std::optional<std::string> numbers(const ScriptRunner::Args& a, std::vector<double>& out) {
  out.clear();
  for (const std::string& s : a) {
    auto v = ScriptRunner::number(s);
    if (!v) return "not a number: '" + s + "'";
    out.push_back(*v);
  }
  return std::nullopt;
}

// Pointer positions become floats; a double beyond a float's range does not convert
// (undefined), and nothing on a screen lies a million points away.
std::optional<std::string> coordinates(const ScriptRunner::Args& a, const std::vector<double>& v, std::size_t count) {
  for (std::size_t i = 0; i < count && i < v.size(); ++i)
    if (std::fabs(v[i]) > 1e6) return "coordinate out of range: '" + a[i] + "'";
  return std::nullopt;
}

ScriptRunner::Command pointer(void (Driver::*fn)(Vec2)) {
  return [fn](Driver& d, const ScriptRunner::Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 2, 2)) return e;
    std::vector<double> v;
    if (auto e = numbers(a, v)) return e;
    if (auto e = coordinates(a, v, 2)) return e;
    (d.*fn)({static_cast<float>(v[0]), static_cast<float>(v[1])});
    return std::nullopt;
  };
}
}  // namespace

ScriptRunner::ScriptRunner() {
  add("wait", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 1, 1)) return e;
    std::vector<double> v;
    if (auto e = numbers(a, v)) return e;
    if (v[0] < 0 || v[0] > 86400) return "seconds out of range: " + a[0];
    d.wait(v[0]);
    return std::nullopt;
  });
  add("press", pointer(&Driver::press));
  add("move", pointer(&Driver::move));
  add("release", pointer(&Driver::release));
  add("drag", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 4, 5)) return e;
    std::vector<double> v;
    if (auto e = numbers(a, v)) return e;
    if (auto e = coordinates(a, v, 4)) return e;
    double secs = v.size() == 5 ? v[4] : 0.25;
    if (secs < 0 || secs > 600) return "seconds out of range: " + a[4];
    d.drag({static_cast<float>(v[0]), static_cast<float>(v[1])}, {static_cast<float>(v[2]), static_cast<float>(v[3])}, secs);
    return std::nullopt;
  });
  add("tap", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 1, 1)) return e;
    if (!d.tap(a[0])) return "no visible element named '" + a[0] + "'";
    return std::nullopt;
  });
  add("back", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 0, 1)) return e;
    // What asks: the phone's back key unless told.
    const std::string from = a.empty() ? "key" : a[0];
    if (from == "key") d.back(BackFrom::back_key);
    else if (from == "escape") d.back(BackFrom::escape);
    else if (from == "close") d.back(BackFrom::close_button);
    else return "unknown origin '" + from + "' (key, escape, close)";
    return std::nullopt;
  });
  add("key", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 1, 2)) return e;
    // SDL's names may hold a space ("Keypad Enter", "AC Back").
    std::string name = a.size() == 2 ? a[0] + " " + a[1] : a[0];
    auto e = key_event_from_name(name);
    if (!e) return "unknown key '" + name + "' (Tab, Shift+Tab, Return, Space, Left, Right, Up, Down, Escape, F11, Alt+Return)";
    d.key(*e);
    return std::nullopt;
  });
  add("resize", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 2, 2)) return e;
    std::vector<double> v;
    if (auto e = numbers(a, v)) return e;
    if (v[0] < 1 || v[1] < 1 || v[0] > 16384 || v[1] > 16384 || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]))
      return "window size must be whole numbers from 1 to 16384";
    d.resize(static_cast<int>(v[0]), static_cast<int>(v[1]));
    return std::nullopt;
  });
  add("state", [](Driver& d, const Args& a, std::ostream& out) -> std::optional<std::string> {
    if (auto e = need(a, 0, 0)) return e;
    out << d.state().dump() << "\n" << std::flush;
    return std::nullopt;
  });
  add("screenshot", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 1, 1)) return e;
    std::string why;
    if (!d.app().screenshot(a[0], &why)) return "could not write screenshot '" + a[0] + "': " + why;
    return std::nullopt;
  });
  add("quit", [](Driver& d, const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto e = need(a, 0, 0)) return e;
    d.app().quit();
    return std::nullopt;
  });
}

int ScriptRunner::run(Driver& d, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int number = 0;
  while (!d.app().quitting() && std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    Args args;
    std::string cmd, w;
    if (!(words >> cmd)) continue;
    while (words >> w) args.push_back(w);
    // Messages quote the script, which may hold any bytes: printed safely.
    auto it = commands_.find(cmd);
    if (it == commands_.end()) {
      err << "script line " << number << ": " << printable("unknown command '" + cmd + "'") << "\n";
      return 2;
    }
    auto e = it->second(d, args, out);
    // A command cut short because the game is ending (a termination signal) is no mistake.
    if (d.app().quitting()) break;
    if (e) {
      err << "script line " << number << ": " << printable(cmd + ": " + *e) << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace engine
