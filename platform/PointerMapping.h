#pragma once
// Where a window position lands on the 640x480 picture, which is scaled to fit the window
// with its aspect kept and centred between bars: by whole steps, or as large as fits.
#include "engine/Backend.h"
#include "engine/PaletteTypes.h"

namespace platform {

// The picture's rectangle inside an area of the given size (letterbox or pillarbox), in the
// area's units, of which the display has `pixelsPerUnit` pixels to each (2 on a high-density
// screen whose windows count in points). Sharp scaling gives each picture pixel a whole number
// of display pixels wherever at least one fits; a smaller area shows the picture as large as
// fits, as Fill always does.
TRect PictureRect(int width, int height, engine::Scaling scaling, double pixelsPerUnit = 1.0);

// A window position as a picture pixel of the picture at `picture`, clamped to 0..639 x 0..479
// (the bars map to the nearest edge).
TPoint WindowToScreen(int windowX, int windowY, const TRect& picture);

// The point moved sideways out of the bands at the screen's left and right edges where a
// resting pointer scrolls the view (columns 0 ... 19 and 621 ... 639).
TPoint OutsideScrollBands(TPoint point);

} // namespace platform
