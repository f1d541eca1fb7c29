#pragma once
// A picture of a sound for people to check: its waveform above its spectrogram.
#include "assets/gkslib.h"

#include <string>

void WriteSoundPicture(const TSoundEntry& sound, const std::string& path);
void WriteWav(const TSoundEntry& sound, const std::string& path);
