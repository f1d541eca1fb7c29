#pragma once
// Finding what a player would shoot at: figures as they are shown on screen.
#include "game/HitTables.h"
#include "shell/MainUnit.h"

#include <optional>

namespace testing_support {

struct Target {
    TPoint at;      // a screen pixel of the figure
    int32_t kind;   // its figure kind when found
};

// The first figure that a shot at screen pixel `at` would meet: the lowest index of a hittable
// kind whose current frame is opaque there.
const TGKSprite* FigureUnder(TAAForm& form, TPoint at);

// An on-screen pixel, away from the edge bands that scroll the view, of a figure of one of
// the given kinds that a shot there would hit.
std::optional<Target> FindTarget(TAAForm& form, std::initializer_list<int32_t> kinds);

// A swimming zandrel of any size.
inline std::optional<Target> FindSwimmer(TAAForm& form) {
    return FindTarget(form, {fkGross, fkMittel, fkKlein, fkGanzKlein});
}

} // namespace testing_support

namespace testing_support {

// A round with an empty scene: only the crosshair and the aiming dot stay.
void StartEmptyRound(TAAForm& form);

// Appends a figure of the given kind, animation and layer at (x, y) with its movement data.
TGKSprite& PlaceFigure(TAAForm& form, int32_t kind, int32_t animation, int32_t layer, int32_t x,
                       int32_t y, int32_t step = 1, double interval = 0.1);

} // namespace testing_support
