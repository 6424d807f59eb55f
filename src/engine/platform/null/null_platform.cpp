/*
 * Plays the part of a platform with plain values in memory. NullPlatform owns one Parts object:
 * the App works through the interface references to its members, and the extra getters and setters
 * reach the same members to read what was done or to change how they answer. Time is a counter
 * moved by waiting and delaying, so it does not depend on the machine's clock.
 */
#include "engine/platform/null/null_platform.hpp"

#include <algorithm>
#include <system_error>

#include "engine/app_options.hpp"
#include "engine/core/faults.hpp"
#include "engine/platform/painters.hpp"

namespace engine {
namespace {

// A window of the size asked, and nothing else: a screen to fill it has it nowhere.
class NullWindow final : public Window {
 public:
  double clock_seconds() override { return now_; }
  void poll(std::vector<InputEvent>&, Vec2) override {}
  // A negative wait counts as none, so the clock never runs backwards; the whole wait passes at
  // once, as no event can cut it short.
  void wait_for_event(double seconds) override { now_ += std::max(0.0, seconds); }
  std::pair<int, int> set_size(int w, int h) override {
    info_.w = w;
    info_.h = h;
    return {w, h};
  }
  void set_fullscreen(bool on) override { info_.fullscreen = on; }
  void set_icon(const Pixels& rgba, int w, int h) override {
    icon = rgba;
    icon_w = w;
    icon_h = h;
  }
  WindowInfo info() const override { return info_; }
  // Milliseconds to seconds: a delay of 250 moves the clock by 0.25.
  void delay(int ms) override { now_ += std::max(0, ms) / 1000.0; }
  bool can_block() const override { return can_block_; }
  int refresh_rate() override { return refresh; }
  // A refused text leaves the one copied before in place.
  bool set_clipboard(const std::string& text) override {
    if (!clipboard_works) return false;
    clipboard = text;
    return true;
  }

  std::string clipboard;
  bool clipboard_works = true;
  bool can_block_ = true;
  int refresh = 0;

  WindowInfo info_;
  Pixels icon;
  int icon_w = 0, icon_h = 0;

 private:
  double now_ = 0;
};

class NullRenderer final : public Renderer {
 public:
  void render(const DrawList& list, const Painters& painters, Vec2, bool) override {
    // Only the part before the colon is looked up, so "rounded:0.3" passes when "rounded" has a
    // painter. A fault is raised for each such command.
    for (const DrawCmd& c : list.cmds)
      if (c.kind == DrawCmd::Kind::texture && !painters.knows(c.texture))
        fault("no painter for the texture '" + c.texture + "'");
    // A copy, so the frame can still be read after the App has cleared or rebuilt its own list.
    last = list;
    ++frames;
  }
  bool read_pixels(std::vector<unsigned char>&, int&, int&) override { return false; }
  bool vsync() const override { return vsync_on; }

  DrawList last;
  int frames = 0;
  bool vsync_on = false;
};

class NullText final : public TextService {
 public:
  float text_width(const std::string&, int px, std::string_view text) override {
    return NullPlatform::text_width_of(px, text);
  }
};

class NullAudio final : public AudioService {
 public:
  // Counts up before returning, so the first handle is 1 and 0 is never given out.
  int play(const std::string&, bool, float) override { return ++started; }
  void stop(int) override {}
  void set_master_mute(bool m) override { muted = m; }

  int started = 0;
  bool muted = false;
};

// A folder of the program's own under the system's temporary folder: the null platform
// never writes into a user's home.
class NullUserData final : public UserData {
 public:
  std::filesystem::path folder(const std::string& org, const std::string& app) override {
    // Takes the errors in place of exceptions: the path is returned even when the folder could not
    // be made.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::temp_directory_path(ec) / org / app;
    std::filesystem::create_directories(p, ec);
    return p;
  }
};

}  // namespace

struct NullPlatform::Parts {
  NullWindow window;
  NullRenderer renderer;
  NullText text;
  NullAudio audio;
  NullUserData user_data;
};

NullPlatform::NullPlatform() : parts_(std::make_unique<Parts>()) {}
// Defined here, where Parts is complete, because unique_ptr must see the whole type to delete it.
NullPlatform::~NullPlatform() = default;

// The two size references are left as the caller set them; the size asked for is kept in info_.
std::string NullPlatform::open(const AppOptions& o, int&, int&) {
  parts_->window.info_ = {0, 0, o.window_w, o.window_h, 0, 0, o.fullscreen, o.title};
  return "";
}

Window& NullPlatform::window() { return parts_->window; }
Renderer& NullPlatform::renderer() { return parts_->renderer; }
TextService& NullPlatform::text() { return parts_->text; }
AudioService& NullPlatform::audio() { return parts_->audio; }
UserData& NullPlatform::user_data() { return parts_->user_data; }

// The reference is to the renderer's own copy, so the next render changes what it shows.
const DrawList& NullPlatform::last_frame() const { return parts_->renderer.last; }
int NullPlatform::frames_drawn() const { return parts_->renderer.frames; }
void NullPlatform::set_display(int refresh_hz, bool vsync) {
  parts_->window.refresh = refresh_hz;
  parts_->renderer.vsync_on = vsync;
}
bool NullPlatform::muted() const { return parts_->audio.muted; }
int NullPlatform::sounds_started() const { return parts_->audio.started; }
void NullPlatform::set_can_block(bool can) { parts_->window.can_block_ = can; }
const std::string& NullPlatform::clipboard() const { return parts_->window.clipboard; }
void NullPlatform::set_clipboard_works(bool works) { parts_->window.clipboard_works = works; }
const Pixels& NullPlatform::window_icon(int& w, int& h) const {
  w = parts_->window.icon_w;
  h = parts_->window.icon_h;
  return parts_->window.icon;
}

float NullPlatform::text_width_of(int px, std::string_view text) {
  // Characters, not bytes: a letter written in two bytes of UTF-8 is one letter wide.
  auto starts_a_char = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, and only C3 is
  // counted.
  const auto chars = std::count_if(text.begin(), text.end(), starts_a_char);
  // Three characters at 20 pixels give 0.55 * 20 * 3 = 33; a size below 1 is measured as 1, and an
  // empty text is 0 wide.
  return 0.55f * static_cast<float>(std::max(1, px)) * static_cast<float>(chars);
}

std::unique_ptr<Platform> make_null_platform() { return std::make_unique<NullPlatform>(); }

}  // namespace engine
