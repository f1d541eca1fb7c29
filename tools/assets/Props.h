#pragma once
// The small library pictures: crosshair, aiming dot, bubbles, bubble clusters, coin, the
// round little fish and the cartridge of the magazine display.
#include "assets/Raster.h"

#include <cairo.h>

// A bubble centred at (x, y): thin bright rim, clear middle, highlight at the upper left.
void DrawBubble(cairo_t* cr, double x, double y, double radius);
// The crosshair ring with its four ticks, centred on (15.5, 15.5) of a 32 x 32 box; `glow`
// 0 ... 1 turns its colour from red to gold.
void DrawCrosshair(cairo_t* cr, double radius, double glow);

// Crosshair frame 0 ... 4, growing with the frame; centred on pixel (15, 15) of 32 x 32.
RgbaImage CrosshairFrame(int frame);
// The pointer shown outside the game's own drawing: the same crosshair, un-pulsed.
RgbaImage PointerCrosshair();
RgbaImage AimingDot();
// One bubble `diameter` pixels across (3, 5 ... 29) in the middle of a 29 x 29 picture.
RgbaImage Bubble(int diameter);
RgbaImage BubbleCluster(int variant);
RgbaImage Coin();
RgbaImage RoundFigure();
RgbaImage Cartridge();
