// The null platform: no window, no sound device, a clock that moves only when the App
// waits, and text measured by a fixed rule instead of a font. It keeps the last draw list
// it was given, for tests to read, and holds every picture in it to the painters: a
// texture that nothing paints is a fault, as it would be on screen.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"

namespace engine {

class NullPlatform final : public Platform {
 public:
  NullPlatform();
  ~NullPlatform() override;

  std::string open(const AppOptions& options, int& window_w, int& window_h) override;
  Window& window() override;
  Renderer& renderer() override;
  TextService& text() override;
  AudioService& audio() override;
  UserData& user_data() override;

  // What the App drew last, and how many frames it drew.
  const DrawList& last_frame() const;
  int frames_drawn() const;
  // The display's refresh (0: not said) and whether a present waits for it.
  void set_display(int refresh_hz, bool vsync);
  // Whether the master mute is on, and how many sounds were started.
  bool muted() const;
  int sounds_started() const;
  // As a browser's window: the frame loop is the host's, so a block is a pause of it.
  void set_can_block(bool can);
  // What was last put on the clipboard; a clipboard that refuses every text.
  const std::string& clipboard() const;
  void set_clipboard_works(bool works);
  // The window's icon, w x h pixels (0 x 0: none was given).
  const std::vector<std::uint8_t>& window_icon(int& w, int& h) const;

  // The width the null platform gives a text: 0.55 of the pixel size per character.
  static float text_width_of(int px, std::string_view text);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

std::unique_ptr<Platform> make_null_platform();

}  // namespace engine
