// The SDL backend's sound, through SDL2_mixer: the device opened with the first sounds and only
// while the volume is above 0, one channel for each sound, each converted when it first plays.
// Sound is optional: without a device the game runs silently.
#include "platform/SdlBackend.h"

#include "platform/WaveFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

namespace platform {

void SdlBackend::openAudio() {
    if (FAudioOpen || FVolume == 0 || FSounds.empty()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    FAudioOpen = true;
    makeChunks();
}

void SdlBackend::closeAudio() {
    if (!FAudioOpen) return;
    freeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FAudioOpen = false;
}

// The channels for the sounds; each sound is converted to the device's format when it first
// plays. Converting them all at once (resampled, in stereo) held the first picture back: a
// tenth of a second in a page.
void SdlBackend::makeChunks() {
    Mix_AllocateChannels(static_cast<int>(FSounds.size()));
    Mix_Volume(-1, VolumeStepToMixLevel(FVolume));
    FChunks.assign(FSounds.size(), nullptr);
    FChunkTried.assign(FSounds.size(), false);
    FSoundNamed.resize(FSounds.size(), false);
    FPans.clear();
    for (const engine::SoundData& sound : FSounds) FPans.push_back(PanToLevels(sound.pan));
}

Mix_Chunk* SdlBackend::chunk(size_t index) {
    if (FChunkTried[index]) return FChunks[index];
    FChunkTried[index] = true;
    const engine::SoundData& sound = FSounds[index];
    const std::vector<uint8_t> wav = WaveFile(sound);
    Mix_Chunk* made =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (made)
        Mix_VolumeChunk(made, VolumeToMixLevel(sound.volume));
    else if (!FSoundNamed[index]) // a format the decoder does not know stays silent, not noise
        std::fprintf(stderr, "Zandrel: the sound \"%s\" (format tag 0x%04X) cannot be played: %s\n",
                     sound.name.c_str(), static_cast<unsigned>(sound.formatTag), Mix_GetError());
    FSoundNamed[index] = true; // once for each set of sounds, not again when the device reopens
    FChunks[index] = made;
    return made;
}

void SdlBackend::freeChunks() {
    stopSounds();
    for (Mix_Chunk* made : FChunks)
        if (made) Mix_FreeChunk(made);
    FChunks.clear();
    FChunkTried.clear();
    FPans.clear();
}

void SdlBackend::createSoundBuffers(const std::vector<engine::SoundData>& sounds) {
    FSounds = sounds;
    FSoundNamed.clear();
    if (!FAudioOpen) {
        openAudio();
        return;
    }
    freeChunks();
    makeChunks();
}

void SdlBackend::setVolume(int level) {
    FVolume = std::clamp(level, 0, engine::kFullVolume);
    // Silence closes the device: nothing is mixed, and a device that troubles the machine is
    // left alone.
    if (FVolume == 0) {
        closeAudio();
        return;
    }
    if (FAudioOpen)
        Mix_Volume(-1, VolumeStepToMixLevel(FVolume));
    else
        openAudio();
}

void SdlBackend::stopSounds() {
    if (FAudioOpen) Mix_HaltChannel(-1);
}

void SdlBackend::playFromStart(int index) {
    if (!FAudioOpen || index < 0 || index >= static_cast<int>(FChunks.size())) return;
    Mix_Chunk* ready = chunk(static_cast<size_t>(index));
    if (!ready) return;
    // Playing on a busy channel halts it and starts again from the first sample. The halt
    // removes the channel's effects, so the panning is set again after every play.
    if (Mix_PlayChannel(index, ready, 0) >= 0)
        Mix_SetPanning(index, FPans[index].left, FPans[index].right);
}

} // namespace platform
