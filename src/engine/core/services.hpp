// What the element layer needs from the platform: text measurement and sound playback.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class TextService {
 public:
  virtual ~TextService() = default;
  // Width of the text on one line, in logical pixels, in the font file at a whole pixel size.
  virtual float text_width(const std::string& font_file, int px, std::string_view text) = 0;
};

class AudioService {
 public:
  virtual ~AudioService() = default;
  // Starts a sound; returns a handle (0 when nothing could be played).
  virtual int play(const std::string& path, bool loop, float volume) = 0;
  virtual void stop(int handle) = 0;
  virtual void set_master_mute(bool muted) = 0;
};

}  // namespace engine
