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
  // Nothing moves and the frame loop is about to sleep, at `now` on the real clock: a
  // sound device that has had nothing to play for a while may let go until the next
  // sound, so that a game at rest costs no CPU at all. Returns how long the loop may
  // sleep before it asks again (a large number: as long as it likes).
  virtual double rest(double now) {
    (void)now;
    return kRestForever;
  }
  static constexpr double kRestForever = 1e9;
};

}  // namespace engine
