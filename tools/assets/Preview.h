#pragma once
// PNG previews of the generated pictures and WAV copies of the sounds, for people to check.
#include "assets/Generator.h"

#include <string>

void WritePreviews(const GeneratedAssets& assets, const std::string& directory);
