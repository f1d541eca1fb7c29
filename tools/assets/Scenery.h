#pragma once
// The four background layers of the underwater scene, farthest first: the open-water
// backdrop, distant mountains, nearer hills and the sand-and-rock ground strip. Layers 1 to 3
// are transparent where the layers behind show through.
#include "assets/Colour.h"
#include "assets/Raster.h"

RgbaImage BackdropLayer();   // 800 x 480, opaque
RgbaImage MountainLayer();   // 1008 x 300
RgbaImage HillLayer();       // 1278 x 177
RgbaImage GroundLayer();     // 4000 x 130, its ends meet without a seam

// The colour each transparent layer's soft edges are blended with: what mostly lies behind it.
Colour LayerMatte(int layer);
