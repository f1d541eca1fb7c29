// The round: its set-up and the work of one frame, with the 90-second clock.
#include "assets/GameSounds.h"
#include "game/AnimationCatalogue.h"
#include "game/Magazine.h"
#include "game/RoundClock.h"
#include "screens/GameTexts.h"
#include "screens/GlyphTable.h"
#include "screens/PictureScreen.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <cstdio>

namespace {
constexpr int32_t kStartBubbles = 101;
constexpr int32_t kMaxSwimmers = 20;
constexpr int32_t kBubbleChance = 15;          // 1 in 15 frames
constexpr int32_t kSwimmerChance = 20;         // 1 in 20 frames
constexpr int32_t kSubmarineNoiseChance = 100; // 1 in 100 frames
// The near bubbles (Bubble6 ... 8) have no background picture of their own; they are drawn
// in front of the ground strip, under the crosshair and the displays.
constexpr int32_t kNearBubbleLayer = 5;
constexpr int32_t kReloadHintBlinkMs = 500; // shown while the clock's milliseconds are above
constexpr int32_t kReloadHintMargin = 2;    // from the right edge, as the cartridges
constexpr int32_t kDailyLabelGap = 16;      // after the clock at its widest

// The clock's text at its widest, so that a label after it stands still: each digit the glyph
// font's widest.
std::string WidestClock(TAAForm& form, const char* label) {
    char widest = '0';
    for (char digit = '1'; digit <= '9'; ++digit)
        if (form.MeasureGlyphText(std::string(1, digit)) >
            form.MeasureGlyphText(std::string(1, widest)))
            widest = digit;
    return std::string(label) + " " + widest + ":" + widest + widest;
}
} // namespace

void TAAForm::StartRound() {
    // A round ended (F12, Escape) while paused leaves no pause behind for the next one.
    FPausedByPlayer = FPausedByFocus = FPausePictureShown = FResumed = false;
    FRoundStart = -1.0;
    FScore = 0;
    FShotsFired = 0;
    FHits = 0;
    FRemovalCount = 0;
    for (int32_t i = GKSpriteMgr.Sprites.Count() - 1; i >= 0; --i) {
        GKSpriteMgr.Sprites.Items(i)->Data.reset();
        GKSpriteMgr.Sprites.Delete(i);
    }
    FShotsLeft = kMagazineSize;
    FFramesSinceShot = 0;
    FWorld = {0, 0, 4000, 480};
    FView = {0, 0, 640, 480};
    FSwimmerCount = 0;
    AddSprite(fkCursor, 0, 0, anim::AimCursor);
    AddSprite(fkDot, 0, 0, anim::Dot);
    GKSpriteMgr.Sprites.Items(1)->Visible = false;
    const int32_t swimmers = 1 + Random(10);
    for (int32_t i = 0; i < swimmers; ++i) SpawnZandrel();
    // Spread over the whole height, so the scene does not start empty.
    for (int32_t i = 0; i < kStartBubbles; ++i) SpawnBubble(kRandomPlace, Random(FWorld.Bottom));
}

void TAAForm::OpenRound() {
    // The round opens with no press latched: its opening frame fires no shot. From here on the
    // player's presses are the round's (engine/ControlMapping.h).
    GKScreen.MouseButton = 0;
    GKInput.SetRoundInPlay(true);
    // Back to the scene: the round's opening frame under a black palette, then the game
    // palette faded in (the pictures had their own palettes).
    GKScreen.BackSurface().Erase(0);
    GKScreen.SetPalette(BlackPalette);
    PlayFrame(true);
    GKScreen.Flip();
    CopyPalette(FGamePalette, GKScreen.CurrentPalette);
    GKScreen.FadeIn(kFadeSteps);
    FPhase = phPlaying;
    // The opening frame started the clock; the round's time starts with its first frame of
    // play.
    FRoundStart = -1.0;
}

void TAAForm::GKScreenFlip() {
    PlayFrame(false);
}

void TAAForm::PlayFrame(bool Opening) {
    AimAndShoot();

    for (int layer = 0; layer <= 2; ++layer)
        GKBackground.Images.Items(layer).Position = LayerScroll(layer + 1);

    // Back to front: each picture layer, then the figures that swim in front of it.
    GKBackground.Images.Items(0).DrawLayer();
    GKSpriteMgr.DrawSprites(1);
    GKBackground.Images.Items(1).DrawLayer();
    GKSpriteMgr.DrawSprites(2);
    GKBackground.Images.Items(2).DrawLayer();
    GKSpriteMgr.DrawSprites(3);
    GKSpriteMgr.DrawSprites(4);
    GKBackground.Images.Items(3).Position = FView.Left;
    GKBackground.Images.Items(3).DrawLayer();
    GKSpriteMgr.DrawSprites(kNearBubbleLayer);

    if (!Opening) {
        // Figures marked during the last move leave the list now, never while it is walked.
        for (int32_t i = GKSpriteMgr.Sprites.Count() - 1; FRemovalCount > 0 && i >= 0; --i) {
            TGKSprite* sprite = GKSpriteMgr.Sprites.Items(i);
            if (sprite->Kind != fkRemoved) continue;
            --FRemovalCount;
            sprite->Data.reset();
            GKSpriteMgr.Sprites.Delete(i);
        }
        if (Random(kBubbleChance) == 1) SpawnBubble(kRandomPlace, kRandomPlace);
        // Drawn whatever the count, so the random sequence does not depend on it.
        if (Random(kSwimmerChance) == 1 && FSwimmerCount < kMaxSwimmers) SpawnZandrel();
        if (Random(kSubmarineNoiseChance) == 1)
            GKAudio.SoundBuffer(sound::FirstSubmarineNoise + Random(sound::SubmarineNoiseCount))
                .PlayFromStart();
    }

    GKSpriteMgr.MoveSprites();
    // The scene before the crosshair goes on: the round's still leaves the crosshair out.
    GKScreen.KeepBack();
    GKSpriteMgr.DrawSprites(0);

    if (FRoundStart == -1.0) FRoundStart = System.Now();
    if (RemainingRoundTime(FRoundStart, System.Now()) < 0) FPhase = phRoundOver;
    // The clock shows its time read once more.
    FClockShown = RemainingRoundTime(FRoundStart, System.Now());
    DrawRoundDisplays();
}

void TAAForm::DrawRoundDisplays() {
    TGKSurface& back = GKScreen.BackSurface();
    if (!back.Drawing()) return; // nobody sees the page: the texts need not be made
    // The magazine: one cartridge per shot left, right-aligned along the bottom edge.
    const TGKSurface& cartridge = GKScreen.ImageSurface(kCartridgeImage);
    for (int32_t i = 1; i <= FShotsLeft; ++i)
        back.Draw(FScreenWidth - i * (cartridge.Width() + 2),
                  FScreenHeight - cartridge.Height() - 2, cartridge, true);
    const TGameTexts& texts = GameTexts(FLanguage);
    const ClockReading clock = ReadClock(FClockShown);
    // Empty, it blinks its hint in its place: on for the first half of each second the clock
    // counts.
    if (FShotsLeft == 0 && clock.milliseconds >= kReloadHintBlinkMs)
        DrawGlyphText(FScreenWidth - kReloadHintMargin,
                      FScreenHeight - 2 - (cartridge.Height() + kGlyphLineHeight) / 2,
                      texts.ReloadHint, true);

    char text[64];
    std::snprintf(text, sizeof text, "%s %d", texts.ScoreLabel, FScore);
    DrawGlyphText(FScreenWidth, 0, text, true);
    DrawGlyphText(0, 0, ClockText(texts.ClockLabel, clock), false);
    if (DailyRound())
        DrawGlyphText(MeasureGlyphText(WidestClock(*this, texts.ClockLabel)) + kDailyLabelGap, 0,
                      texts.DailyLabel, false);
}

void TAAForm::DrawRoundStill() {
    GKScreen.BackSurface().Draw(0, 0, GKScreen.KeptSurface(), false);
    DrawRoundDisplays();
}
