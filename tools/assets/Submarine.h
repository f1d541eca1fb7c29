#pragma once
// The submarine, cruising right: a riveted hull with a conning tower, lit portholes and a
// three-bladed propeller at the stern.
#include "assets/Raster.h"

#include <cairo.h>

// Propeller phase 0 ... 10; the propeller turns a third of a revolution over the 11 phases.
RgbaImage SubmarineFrame(int propellerPhase);
// The same drawing in any context (280 x 46 units), for the title pictures.
void DrawSubmarine(cairo_t* cr, int propellerPhase);
