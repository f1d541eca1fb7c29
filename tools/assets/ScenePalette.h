#pragma once
// The game's one palette for the image library and the background layers: black at 0, the
// twenty Windows static colours at 0-9 and 246-255, and 236 colours chosen for the pictures.
#include "assets/Quantizer.h"
#include "engine/PaletteTypes.h"

#include <array>

const std::array<Rgb8, 20>& StaticColours(); // 0-9, then 246-255

// `counter` holds the opaque colours of every library image and layer picture.
TPalette BuildScenePalette(const ColourCounter& counter);
