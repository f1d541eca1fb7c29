#pragma once
// A picture dimmed behind what is drawn over it (the pause picture, the options screen): each
// pixel becomes the palette's nearest colour to its own at two fifths of its brightness.
class TGKScreen;
class TGKSurface;

// Source's pixels, dimmed through the palette on show, into target (both screen-sized).
void DrawDimmed(TGKScreen& screen, const TGKSurface& source, TGKSurface& target);
