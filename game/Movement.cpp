// The movement rules: every figure's position is set here, once per frame, from the sprite
// manager's OnSpriteMoved event. The engine itself moves nothing (all speeds stay 0).
#include "game/AnimationCatalogue.h"
#include "game/StepTiming.h"
#include "shell/MainUnit.h"

namespace {

// Drift modes a swimmer picks once its countdown has run out.
constexpr int32_t kDriftAgainstStep = -1; // a right-swimmer rises, a left-swimmer sinks
constexpr int32_t kDriftWithStep = -2;    // a right-swimmer sinks, a left-swimmer rises

// Layer x the wave table entry, rounded halves to even: up to Layer pixels of bob or sway.
// Indices wrap at 32; a zandrel hit in drift mode -2 sways its first sinking move with
// entry 31, the neighbour of the entry 0 that follows.
int32_t Wave(int32_t layer, int32_t index) {
    return RoundHalfEven(layer * DirectionY[static_cast<size_t>(index & 31)] / 65536.0);
}

void StepX(TGKSprite& s, int32_t d) {
    s.SetX(static_cast<int16_t>(s.GetX() + d));
}
void StepY(TGKSprite& s, int32_t d) {
    s.SetY(static_cast<int16_t>(s.GetY() + d));
}

// Off the left, right or top of the world; each rule has its own bottom test.
bool PastWorldSidesOrTop(const TGKSprite& s, const TRect& world) {
    return s.GetX() + s.Width < 0 || s.GetX() > world.Right || s.GetY() + s.Height < 0;
}

} // namespace

void TAAForm::GKSpriteMgrSpriteMoved(TGKSprite* Sprite) {
    TGKSprite& s = *Sprite;
    s.OffsetY = FView.Top;
    int32_t sway = 0;
    // The game gives its figures no other data than TSpriteData (the crosshair and the dot
    // none).
    auto* data = static_cast<TSpriteData*>(s.Data.get());
    if (data) {
        TSpriteData& d = *data;
        switch (s.Kind) {
        case fkGross:
        case fkMittel:
        case fkKlein:
        case fkGanzKlein: {
            // Level swimming for the countdown; the mode is chosen on the frame after it ends.
            if (d.Counter > 0)
                --d.Counter;
            else if (d.Counter == 0)
                d.Counter = Random(100) > 49 ? kDriftAgainstStep : kDriftWithStep;
            d.Progress = AdvanceProgress(d.Progress, kProgressPerFrame);
            if (d.Progress >= d.Interval) {
                d.Progress = 0;
                StepX(s, d.Step);
                if (d.Counter == kDriftAgainstStep) StepY(s, -d.Step);
                if (d.Counter == kDriftWithStep) StepY(s, d.Step);
                if (PastWorldSidesOrTop(s, FWorld) || s.GetY() + s.Height > FWorld.Bottom)
                    KillSprite(Sprite);
            }
            // The bob follows the swimming animation, one rise and fall per cycle.
            if (s.FrameCount > 0) s.OffsetY += Wave(s.Layer, (s.Frame + 15) % s.FrameCount);
            break;
        }
        case fkUBoot:
            d.Progress = AdvanceProgress(d.Progress, kProgressPerFrame);
            if (d.Progress >= d.Interval) {
                d.Progress = 0;
                StepX(s, d.Step);
                if (PastWorldSidesOrTop(s, FWorld) || s.GetY() > FWorld.Bottom) KillSprite(Sprite);
            }
            break;
        case fkUBootSinking:
            d.Progress = AdvanceProgress(d.Progress, kSinkingSubmarineProgressPerFrame);
            if (SinkingStepDue(s.Layer, d.Progress)) {
                d.Progress = 0;
                StepY(s, 1);
                StepX(s, d.Step);
            }
            if (PastWorldSidesOrTop(s, FWorld) || s.GetY() > FWorld.Bottom) KillSprite(Sprite);
            break;
        case fkSinking:
            if (++d.Counter > 31) d.Counter = 0;
            d.Progress = AdvanceProgress(d.Progress, kProgressPerFrame);
            if (SinkingStepDue(s.Layer, d.Progress)) {
                d.Progress = 0;
                StepY(s, 1);
            }
            sway = Wave(s.Layer, d.Counter);
            if (s.GetY() > FScreenHeight) KillSprite(Sprite); // its top edge is below the screen
            break;
        case fkBubble:
            if (++d.Counter > 15) d.Counter = 0;
            d.Progress = AdvanceProgress(d.Progress, kProgressPerFrame);
            if (d.Progress >= d.Interval) {
                d.Progress = 0;
                StepY(s, d.Step);
            }
            // A 16-frame sway of up to half the layer number.
            sway = RoundHalfEven(s.Layer * DirectionY[static_cast<size_t>((2 * d.Counter) & 31)] /
                                 65536.0 / 2.0);
            if (s.GetY() + s.Height < 0) KillSprite(Sprite);
            break;
        case fkDigit:
            // Rises faster every frame: 0, 1, 2, 2, 2, 3, 4, ... pixels.
            d.Progress = AdvanceProgress(d.Progress, kDigitProgressPerFrame);
            StepY(s, -RoundHalfEven(d.Progress));
            if (s.GetY() + s.Height < 0) KillSprite(Sprite);
            break;
        default: break;
        }
    }
    s.OffsetX = sway + LayerScroll(s.Layer);
}

// A finished hit animation holds its last frame for good, and raises no further end events.
void TAAForm::GKSpriteMgrAnimationEnd(TGKSprite* Sprite) {
    if (Sprite->Animation >= anim::FirstHit && Sprite->Animation <= anim::LastHit)
        Sprite->Animating = false;
}

// Marks a figure for removal; the next running frame deletes it, never the sprite walk.
void TAAForm::KillSprite(TGKSprite* Sprite) {
    Sprite->Disable();
    Sprite->Hide();
    if ((Sprite->Kind >= fkGross && Sprite->Kind <= fkGanzKlein) || Sprite->Kind == fkSinking)
        --FSwimmerCount;
    Sprite->Kind = fkRemoved;
    ++FRemovalCount;
}
