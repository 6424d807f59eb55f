// Drives a running App the way a person does: pointer presses, moves, drags, taps on
// named elements, back requests, resizes, and waiting on the clock; and tells what the
// program shows as one JSON object (the state). The scripting interface (--script) and
// the tests both use it; the game adds its own commands and describers.
#pragma once
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"

namespace engine {

// The state's describer of each element type: the process-wide objects and the current
// screen (the root's children) each add their own fields through every describer whose
// type they are, in the order the describers were added.
class Describers {
 public:
  template <class T>
  void add(std::function<void(const T&, nlohmann::json&)> describe) {
    list_.push_back([describe = std::move(describe)](const Element& e, nlohmann::json& out) {
      if (const auto* t = dynamic_cast<const T*>(&e)) describe(*t, out);
    });
  }
  void describe(const Element& e, nlohmann::json& out) const {
    for (const auto& d : list_) d(e, out);
  }

 private:
  std::vector<std::function<void(const Element&, nlohmann::json&)>> list_;
};

class Driver {
 public:
  explicit Driver(App& app) : app_(app) {}
  App& app() { return app_; }
  const App& app() const { return app_; }

  Describers& describers() { return describers_; }
  // What the program shows: screen, layout, size, frame, time and focus, then whatever
  // the describers tell of the root's children.
  nlohmann::json state() const;

  // On the virtual clock a frame is a sixtieth of a second; on the real clock (a script
  // run with the game's real clock) waits and drags take their time as in play.
  void frames(int n);
  void wait(double seconds);
  void press(Vec2 p);
  void move(Vec2 p);
  void release(Vec2 p);
  // Press, move in steps (one a frame) over `seconds`, release.
  void drag(Vec2 from, Vec2 to, double seconds = 0.25);
  // Press and release at the centre of the visible element with this name or path.
  bool tap(std::string_view name_or_path);
  void back(BackFrom from = BackFrom::back_key);
  // A key event: down in one frame, and the frame after it, in which a press the key
  // made lets go.
  void key(const InputEvent& e);
  void resize(int w, int h);

  // The visible element under the current screen (or anywhere) with this name or path.
  Element* find_visible(std::string_view name_or_path) const;

 private:
  App& app_;
  Describers describers_;
};

// The line-based scripting interface: one command a line, '#' starts a comment.
class ScriptRunner {
 public:
  using Args = std::vector<std::string>;
  // A command returns an error message, or nothing on success.
  using Command = std::function<std::optional<std::string>(Driver&, const Args&, std::ostream& out)>;

  ScriptRunner();
  void add(std::string name, Command c) { commands_[std::move(name)] = std::move(c); }
  // Runs to the end of the script or a quit; returns the exit code (0, or 2 on an error).
  int run(Driver& d, std::istream& in, std::ostream& out, std::ostream& err);

  static std::optional<double> number(const std::string& s);

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace engine
