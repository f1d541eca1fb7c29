#pragma once
// The zandrel: a round-headed fish with one big eye, a glowing lure on a stalk, a striped
// back and a forked tail. Drawn facing right in its own units: snout near x = 100, tail tip
// at x = 0, back at y = -20, belly at y = +20.
#include "assets/Colour.h"
#include "assets/LibraryLayout.h"

#include <cairo.h>

struct ZandrelLook {
    Colour body, back, belly, pattern, fin, finEdge, lure;
    bool spots; // spots instead of stripes
};

const ZandrelLook& LookOf(ZandrelSize size);

struct ZandrelPose {
    double phase = 0;      // swim cycle, radians; the motion repeats every 2 pi
    double bend = 0;       // body curled: > 0 bends head and tail up
    double finDroop = 0;   // 0 fins spread ... 1 fins hanging limp
    double mouthOpen = 0;  // 0 smiling ... 1 wide open
    bool crossedEyes = false;
    bool squeezedEyes = false;
    bool tongue = false;
};

// Draws the zandrel with the context's current transformation. `pixel` is the size of one
// output pixel in zandrel units, so outlines stay at least a pixel wide.
void DrawZandrel(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double pixel);
