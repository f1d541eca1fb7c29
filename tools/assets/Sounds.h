#pragma once
// The ten sounds of the sound library, synthesised: reload, five cries, two submarine
// noises, the shot and an underwater ambience.
#include "assets/gkslib.h"

#include <vector>

std::vector<TSoundEntry> GameSounds();
