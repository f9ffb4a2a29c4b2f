// Sound output of the web page through Web Audio. Browsers start sound only after the player
// touches the page, so the audio context is made at the first press, click or key, and every
// clip read so far is decoded then; until that moment plays are silent (nothing is queued to
// burst out later). A clip the browser cannot decode is one warning and silence.
#pragma once

#include "engine/audio/audio.h"

namespace px {

class WebAudioOutput : public AudioOutput {
 public:
  WebAudioOutput();
  void Preload(const AudioClip& clip) override;
  void Play(const AudioClip& clip, float volume) override;
};

// True once the page's audio context is running (after the first touch).
bool WebAudioRunning();

}  // namespace px
