// A hit's points and the label that shows them, rising from the hit figure.
#include "game/AnimationCatalogue.h"
#include "game/HitTables.h"
#include "shell/MainUnit.h"

#include <string>

namespace {
constexpr int32_t kLabelCharWidth = 10; // the estimate used to centre the label
constexpr int32_t kLabelBandHeight = 28;
constexpr uint32_t kHitRumbleMs = 120;
} // namespace

// Called before the hit figure's kind and animation change, so its swimming frame's width
// centres the label.
void TAAForm::ScoreHit(TGKSimpleSprite* Sprite) {
    const int32_t points = PointsFor(Sprite->Kind);
    FScore += points;
    ++FHits;
    if (FRumble) GKInput.Vibrate(kHitRumbleMs);

    const std::string text = std::to_string(points);
    const int32_t n = static_cast<int32_t>(text.size());
    int32_t x = Sprite->Width / 2 - n * kLabelCharWidth / 2;
    for (char c : text) {
        const int32_t animation = c == '-' ? anim::Minus : anim::FirstDigit + (c - '0');
        TGKSprite& glyph = *GKSpriteMgr.Sprites.Items(
            AddSprite(fkDigit, Sprite->GetX() + x, Sprite->GetY(), animation));
        glyph.Data = std::make_unique<TSpriteData>(-1, 1.0);
        // Drawn in the figure's depth with its offsets, so it appears on the figure at once.
        glyph.Layer = Sprite->Layer;
        glyph.OffsetX = Sprite->OffsetX;
        glyph.OffsetY = Sprite->OffsetY;
        glyph.SetY(static_cast<int16_t>(glyph.GetY() + (kLabelBandHeight - glyph.Height) / 2));
        x += glyph.Width; // the glyphs follow each other by their real widths
    }
}
