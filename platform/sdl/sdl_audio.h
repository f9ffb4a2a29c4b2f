// Sound output through SDL2_mixer: every clip plays once on top of the others on its own
// channel, with a small device buffer for low latency. Clips are decoded once (at preload or
// first play) and kept. No device, or a clip that cannot be read, is one logged warning and
// silence; the game goes on.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace px {

class Log;

class MixerOutput : public AudioOutput {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kBufferFrames = 512;  // 11.6 ms at 44.1 kHz
  static constexpr int kChannels = 32;       // clips that can sound at once

  // Opens the audio device; nullptr (and a warning) when there is none.
  static std::unique_ptr<MixerOutput> Open(Log& log);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  void Preload(const AudioClip& clip) override;
  void Play(const AudioClip& clip, float volume) override;
  // Clips decoded so far (failed ones included, as empty entries).
  size_t DecodedCount() const { return chunks_.size(); }
  // Plays that found a channel.
  int Started() const { return started_; }

 private:
  explicit MixerOutput(Log& log) : log_(log) {}
  Mix_Chunk* Chunk(const AudioClip& clip);

  Log& log_;
  std::unordered_map<int, Mix_Chunk*> chunks_;
  int started_ = 0;
};

}  // namespace px
