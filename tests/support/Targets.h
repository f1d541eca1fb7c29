#pragma once
// Finding what a player would shoot at: figures as they are shown on screen.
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

// The points a hit on a figure of this kind is worth.
int32_t PointsFor(int32_t kind);

} // namespace testing_support
