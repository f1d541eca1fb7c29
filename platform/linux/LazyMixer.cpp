// The functions of SDL2_mixer that the SDL backend calls, standing in for the library on Linux:
// the first of them opens it (engine/LazyLibrary.h), so that a program that plays no sound
// never loads it and the sound libraries behind it. Without the library the game is silent,
// as it is without a sound device.
#include "engine/LazyLibrary.h"

#include <SDL_mixer.h>

namespace {

engine::LazyLibrary mixer("libSDL2_mixer-2.0.so.0");

// Says why, as SDL's functions do, and gives their -1.
int Missing() {
    return SDL_SetError("%s", mixer.error().c_str());
}

} // namespace

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                        const char* device, int allowed_changes) {
    static const auto real = mixer.function<decltype(Mix_OpenAudioDevice)>("Mix_OpenAudioDevice");
    if (!real) return Missing();
    return real(frequency, format, channels, chunksize, device, allowed_changes);
}

void Mix_CloseAudio(void) {
    static const auto real = mixer.function<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
    if (real) real();
}

int Mix_AllocateChannels(int numchans) {
    static const auto real = mixer.function<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
    return real ? real(numchans) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static const auto real = mixer.function<decltype(Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
    if (real) return real(src, freesrc);
    if (freesrc && src) SDL_RWclose(src);
    Missing();
    return nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    static const auto real = mixer.function<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
    if (real) real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    static const auto real = mixer.function<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
    return real ? real(channel, chunk, loops) : -1;
}

int Mix_HaltChannel(int channel) {
    static const auto real = mixer.function<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
    return real ? real(channel) : 0;
}

int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    static const auto real = mixer.function<decltype(Mix_SetPanning)>("Mix_SetPanning");
    return real ? real(channel, left, right) : 0;
}

int Mix_Volume(int channel, int volume) {
    static const auto real = mixer.function<decltype(Mix_Volume)>("Mix_Volume");
    return real ? real(channel, volume) : 0;
}

int Mix_VolumeChunk(Mix_Chunk* chunk, int volume) {
    static const auto real = mixer.function<decltype(Mix_VolumeChunk)>("Mix_VolumeChunk");
    return real ? real(chunk, volume) : 0;
}
