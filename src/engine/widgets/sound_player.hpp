// Plays one sound at a time. Its end is told by the tree's clock from the sound's length,
// never by the audio thread, so a test on the virtual clock sees it deterministically,
// and a muted sound still ends on time.
#pragma once
#include <string>

#include "engine/core/element.hpp"

namespace engine {

class SoundPlayer : public Element {
 public:
  explicit SoundPlayer(std::string name = "SoundPlayer") : Element(std::move(name)) {}
  ~SoundPlayer() override;
  void set_stream(std::string path) { stream_ = std::move(path); }
  const std::string& stream() const { return stream_; }
  void set_loop(bool l) { loop_ = l; }
  void set_volume(float v) { volume_ = v; }
  void set_autoplay(bool a) { autoplay_ = a; }
  void play();
  void stop();
  bool playing() const { return playing_; }
  // Seconds of the current stream (from its WAV header); 0 when unknown.
  double length() const;
  Signal<> finished;

  void ready() override;
  void process(double dt) override;
  void exited() override;

 private:
  std::string stream_;
  bool loop_ = false, autoplay_ = false, playing_ = false;
  float volume_ = 1.0f;
  double ends_at_ = 0;
  int handle_ = 0;
};

// Length in seconds of a canonical PCM WAV held in memory; 0 when it is not one.
double wav_seconds(const unsigned char* data, std::size_t size);

}  // namespace engine
