#pragma once
// Where a window position lands on the 640x480 picture, which is scaled to fit the window
// with its aspect kept and centred between bars.
#include "engine/PaletteTypes.h"

namespace platform {

// The picture's rectangle inside a window of the given size (letterbox or pillarbox).
TRect PictureRect(int windowWidth, int windowHeight);

// A window position as a picture pixel, clamped to 0..639 x 0..479 (the bars map to the
// nearest edge).
TPoint WindowToScreen(int windowX, int windowY, int windowWidth, int windowHeight);

// The point moved sideways out of the bands at the screen's left and right edges where a
// resting pointer scrolls the view (columns 0 ... 19 and 621 ... 639).
TPoint OutsideScrollBands(TPoint point);

} // namespace platform
