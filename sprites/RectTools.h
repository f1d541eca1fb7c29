#pragma once
// Rectangle routines for scrolling the view and measuring texts.
#include "engine/PaletteTypes.h"

// Moves R so that its top-left corner is (X, Y), keeping its width and height.
void MoveRectTo(int32_t X, int32_t Y, TRect& R);
int32_t RectWidth(const TRect& R);
int32_t RectHeight(const TRect& R);
