#pragma once
// Rectangle routines for scrolling the view, measuring texts and hitting what is clicked.
#include "engine/PaletteTypes.h"

// Moves R so that its top-left corner is (X, Y), keeping its width and height.
void MoveRectTo(int32_t X, int32_t Y, TRect& R);
int32_t RectWidth(const TRect& R);
int32_t RectHeight(const TRect& R);
// Whether P lies inside R, its right and bottom edges outside.
bool RectContains(const TRect& R, TPoint P);
