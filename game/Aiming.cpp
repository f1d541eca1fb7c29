// The player's side of a frame: edge scrolling, the crosshair, firing, hits and reloading. With
// the controls page's hold to fire, fire held fires again every kHeldFireFrames frames (at most
// 4 shots a second: the game never shows more than 60 frames a second) while the magazine has
// shots; with auto-reload, an emptied magazine reloads on the frame after its last shot. Both
// ask only what a press does (the left button held), so their rounds replay as any other once
// the recording says they were on (recording/RecordingFile.h).
#include "assets/GameSounds.h"
#include "game/HitTables.h"
#include "game/Magazine.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

namespace {
constexpr int32_t kEdgeBand = 20;   // pointer columns 0 ... 19 and 621 ... 639 scroll
constexpr int32_t kScrollStep = 20; // pixels per frame
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
constexpr int32_t kCrosshair = 0;
constexpr int32_t kHotSpot = 1; // invisible; its only opaque pixel is its top-left one
constexpr int32_t kFirstFigure = 2;
// Held fire's pace: 15 frames are a quarter of a second at the game's 60 frames a second.
constexpr int32_t kHeldFireFrames = 15;

TPoint ScreenPosition(const TGKSprite& s) {
    return {s.GetX() - s.OffsetX, s.GetY() - s.OffsetY};
}
} // namespace

void TAAForm::AimAndShoot() {
    const TPoint pointer = System.GetCursorPos();

    if (pointer.X > FScreenWidth - kEdgeBand) {
        MoveRectTo(FView.Left + kScrollStep, 0, FView);
        if (FWorld.Right < FView.Right) MoveRectTo(FWorld.Right - FScreenWidth, 0, FView);
    }
    if (pointer.X < kEdgeBand) {
        MoveRectTo(FView.Left - kScrollStep, 0, FView);
        if (FView.Left < 0) MoveRectTo(0, 0, FView);
    }

    const int32_t worldX = pointer.X + FView.Left;
    const int32_t worldY = pointer.Y + FView.Top;
    TGKSprites& sprites = GKSpriteMgr.Sprites;
    TGKSprite& crosshair = *sprites.Items(kCrosshair);
    crosshair.SetX(static_cast<int16_t>(worldX - crosshair.Width / 2 + 1));
    crosshair.SetY(static_cast<int16_t>(worldY - crosshair.Height / 2 + 1));
    TGKSprite& hotSpot = *sprites.Items(kHotSpot);
    hotSpot.SetX(static_cast<int16_t>(worldX));
    hotSpot.SetY(static_cast<int16_t>(worldY));

    // The latch keeps the last press until a frame can act on it; an empty magazine leaves a
    // left press latched and silent. Held fire asks whether fire is held only while it could
    // shoot: a shot already waits, or the pause since the last one is over.
    const bool emptyBefore = FShotsLeft < 1;
    if (FFramesSinceShot < kHeldFireFrames) ++FFramesSinceShot;
    const bool heldFire = FHoldToFire && FShotsLeft > 0 && GKScreen.MouseButton != kLeftButton &&
                          FFramesSinceShot >= kHeldFireFrames && GKInput.IsKeyDown(vk::LeftButton);
    if ((GKScreen.MouseButton == kLeftButton || heldFire) && FShotsLeft > 0) {
        FFramesSinceShot = 0;
        GKAudio.SoundBuffer(sound::Shot).PlayFromStart();
        --FShotsLeft;
        ++FShotsFired;
        GKScreen.MouseButton = 0;
        // The earliest created figure under the hot spot takes the shot, whatever its depth.
        const TPoint aim = ScreenPosition(hotSpot);
        for (int32_t i = kFirstFigure; i < sprites.Count(); ++i) {
            auto* figure = static_cast<TGKSimpleSprite*>(sprites.Items(i));
            if (!CanBeHit(figure->Kind)) continue;
            const TPoint at = ScreenPosition(*figure);
            if (!sprites.Collide(aim.X, aim.Y, at.X, at.Y, kHotSpot, i)) continue;
            if (figure->Kind == fkSinking) {
                figure->SetY(static_cast<int16_t>(figure->GetY() - figure->Layer));
            } else if (figure->Kind == fkUBoot) {
                ScoreHit(figure);
                figure->Kind = fkUBootSinking;
            } else {
                GKAudio.SoundBuffer(sound::FirstCry + Random(sound::CryCount)).PlayFromStart();
                ScoreHit(figure);
                figure->Kind = fkSinking;
                figure->SetAnimation(HitAnimationFor(figure->Animation));
                figure->Frame = 0;
            }
            break;
        }
    }

    // Reloading only works with an empty magazine; otherwise the right press stays latched.
    // Auto-reload takes the frame after the last shot, and leaves a latched left press for the
    // next frame to fire.
    const bool autoReload = FAutoReload && emptyBefore;
    if ((GKScreen.MouseButton == kRightButton || autoReload) && FShotsLeft < 1) {
        GKAudio.SoundBuffer(sound::Reload).PlayFromStart();
        FShotsLeft = kMagazineSize;
        if (GKScreen.MouseButton == kRightButton) GKScreen.MouseButton = 0;
    }
}
