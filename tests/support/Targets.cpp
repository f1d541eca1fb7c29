/*
 * Answers what a shot at a screen pixel would meet, and finds a pixel where a wanted figure would
 * be hit. Both walk the sprite list from index 2, past the crosshair and the aiming dot, and look
 * at the pixels of the frame each sprite currently shows. The search confirms its candidates with
 * the hit test, so the two agree. The rest sets up scenes with chosen figures only.
 */
#include "support/Targets.h"

#include <algorithm>

namespace testing_support {

namespace {

const TGKSurface& CurrentImage(TAAForm& form, const TGKSprite& s) {
    return form.GKScreen.ImageSurface(
        form.GKSpriteMgr.Animations.Items(s.Animation).FrameImage(s.Sequence, s.Frame));
}

bool Hittable(int32_t kind) { return (kind >= 0 && kind <= 4) || kind == fkSinking || kind == fkUBoot; }

} // namespace

const TGKSprite* FigureUnder(TAAForm& form, TPoint at) {
    const auto& sprites = form.GKSpriteMgr.Sprites;
    for (int32_t i = 2; i < sprites.Count(); ++i) {
        const TGKSprite& s = *sprites.Items(i);
        if (!Hittable(s.Kind) || !s.Enabled) continue;
        const TGKSurface& image = CurrentImage(form, s);
        // The image's top left corner is the position minus the offset: with GetX() 300 and
        // OffsetX 20 it is at 280, so a shot at 310 tests column 30. Index 0 is transparent.
        const int x = at.X - (s.GetX() - s.OffsetX), y = at.Y - (s.GetY() - s.OffsetY);
        if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height() && image.Row(y)[x] != 0)
            return &s;
    }
    return nullptr;
}

std::optional<Target> FindTarget(TAAForm& form, std::initializer_list<int32_t> kinds) {
    const auto& sprites = form.GKSpriteMgr.Sprites;
    for (int32_t i = 2; i < sprites.Count(); ++i) {
        const TGKSprite& s = *sprites.Items(i);
        if (!s.Enabled || std::find(kinds.begin(), kinds.end(), s.Kind) == kinds.end()) continue;
        const TGKSurface& image = CurrentImage(form, s);
        // Every second pixel in each direction is enough to find a figure and costs a quarter of
        // the tests.
        for (int y = 0; y < image.Height(); y += 2)
            for (int x = 0; x < image.Width(); x += 2) {
                const TPoint at{s.GetX() - s.OffsetX + x, s.GetY() - s.OffsetY + y};
                if (at.X < 20 || at.X > 620 || at.Y < 0 || at.Y > 479) continue;
                // An opaque pixel is not enough: a hittable figure with a lower index may cover it
                // and would take the shot.
                if (image.Row(y)[x] != 0 && FigureUnder(form, at) == &s) return Target{at, s.Kind};
            }
    }
    return std::nullopt;
}


} // namespace testing_support

namespace testing_support {

void StartEmptyRound(TAAForm& form) {
    form.StartRound();
    // Runs backwards, so a deletion does not shift the sprites still to be visited.
    for (int32_t i = form.GKSpriteMgr.Sprites.Count() - 1; i >= 2; --i) {
        form.GKSpriteMgr.Sprites.Items(i)->Data.reset();
        form.GKSpriteMgr.Sprites.Delete(i);
    }
    form.FSwimmerCount = 0;
}

TGKSprite& PlaceFigure(TAAForm& form, int32_t kind, int32_t animation, int32_t layer, int32_t x,
                       int32_t y, int32_t step, double interval) {
    TGKSprite& s = *form.GKSpriteMgr.Sprites.Items(form.AddSprite(kind, x, y, animation));
    s.Layer = layer;
    s.Data = std::make_unique<TSpriteData>(step, interval);
    return s;
}

} // namespace testing_support
