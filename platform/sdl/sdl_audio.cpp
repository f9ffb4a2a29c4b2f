#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"

namespace px {

std::unique_ptr<MixerOutput> MixerOutput::Open(Log& log) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warn(std::string("no audio device (") + SDL_GetError() + "); the game plays silently");
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    log.Warn(std::string("audio device not opened (") + Mix_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  const char* driver = SDL_GetCurrentAudioDriver();
  log.Info(std::string("audio: ") + (driver ? driver : "?") + ", " + std::to_string(kBufferFrames) + " frames per buffer");
  return std::unique_ptr<MixerOutput>(new MixerOutput(log));
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::Chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.id);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = clip.missing ? nullptr : Mix_LoadWAV(clip.file.c_str());
  if (!chunk && !clip.missing)
    log_.Warn("sound clip unreadable: " + clip.file + " (" + Mix_GetError() + "); it will be silent");
  chunks_[clip.id] = chunk;
  return chunk;
}

void MixerOutput::Preload(const AudioClip& clip) { Chunk(clip); }

void MixerOutput::Play(const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    // Every channel busy: the clip that has played longest makes way.
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, chunk, 0);
    }
  }
  if (channel < 0) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  ++started_;
}

}  // namespace px
