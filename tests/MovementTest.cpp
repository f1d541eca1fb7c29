// The movement rules, applied to hand-placed figures one move at a time.
#include "game/AnimationCatalogue.h"
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace {

class Movement : public ::testing::Test {
  protected:
    void SetUp() override { StartEmptyRound(form); }

    TGKSprite& Place(int32_t kind, int32_t animation, int32_t layer, int32_t x, int32_t y,
                     int32_t step, double interval) {
        return PlaceFigure(form, kind, animation, layer, x, y, step, interval);
    }
    static TSpriteData& DataOf(TGKSprite& s) { return static_cast<TSpriteData&>(*s.Data); }
    void Move(TGKSprite& s) { form.GKSpriteMgrSpriteMoved(&s); }

    // The moves (1-based) on which the figure's position changed, over `moves` moves.
    std::vector<int> StepMoves(TGKSprite& s, int moves) {
        std::vector<int> stepped;
        for (int m = 1; m <= moves; ++m) {
            const int32_t x = s.X, y = s.Y;
            Move(s);
            if (s.X != x || s.Y != y) stepped.push_back(m);
        }
        return stepped;
    }

    GameWorld world{true, 11};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(Movement, StepPeriodsComeFromExtendedPrecisionProgress) {
    struct Case {
        const char* what;
        int32_t kind, animation, layer;
        double interval;
        int period;
    };
    const Case cases[] = {
        {"swimmer 0.1", fkGross, anim::GrossRechts, 4, 0.1, 1},
        {"swimmer 0.2", fkGross, anim::GrossRechts, 4, 0.2, 2},
        {"swimmer 0.3", fkMittel, anim::MittelRechts, 3, 0.3, 3},
        {"swimmer 0.4", fkKlein, anim::KleinRechts, 2, 0.4, 5},
        {"swimmer 0.5", fkKlein, anim::KleinRechts, 2, 0.5, 6},
        {"swimmer 0.6", fkGanzKlein, anim::GanzKleinRechts, 1, 0.6, 6},
        {"swimmer 0.7", fkGanzKlein, anim::GanzKleinRechts, 1, 0.7, 7},
        {"bubble 0.8", fkBubble, anim::Bubble1, 1, 0.8, 9},
        {"submarine", fkUBoot, anim::UBoot, 2, 0.2, 2},
        {"sinking, layer 1", fkSinking, 61, 1, 0.1, 4},
        {"sinking, layer 2", fkSinking, 57, 2, 0.1, 2},
        {"sinking, layer 3", fkSinking, 59, 3, 0.1, 1},
        {"sinking, layer 4", fkSinking, 55, 4, 0.1, 1},
        {"hit submarine", fkUBootSinking, anim::UBoot, 2, 0.2, 5},
    };
    for (const Case& c : cases) {
        TGKSprite& s =
            Place(c.kind, c.animation, c.layer, 1000, 100, c.kind == fkBubble ? -1 : 1, c.interval);
        DataOf(s).Counter = 10000; // swimmers keep level
        std::vector<int> expected;
        for (int m = c.period; m <= 4 * c.period; m += c.period) expected.push_back(m);
        EXPECT_EQ(StepMoves(s, 4 * c.period), expected) << c.what;
    }
}

TEST_F(Movement, ASwimmerKeepsLevelThroughItsCountdownAndThenDrifts) {
    TGKSprite& s = Place(fkGross, anim::GrossRechts, 4, 1000, 200, +1, 0.1);
    DataOf(s).Counter = 50;
    for (int m = 1; m <= 50; ++m) Move(s);
    EXPECT_EQ(DataOf(s).Counter, 0);
    EXPECT_EQ(s.GetY(), 200);
    EXPECT_EQ(s.GetX(), 1050);
    Move(s); // frame 51 picks the mode and already steps in it
    const int32_t mode = DataOf(s).Counter;
    ASSERT_TRUE(mode == -1 || mode == -2) << mode;
    EXPECT_EQ(s.GetY(), mode == -1 ? 199 : 201);
}

TEST_F(Movement, DriftModesMoveDiagonally) {
    struct Case {
        int32_t step, mode, dx, dy;
    };
    const Case cases[] = {{+1, -1, 1, -1}, {+1, -2, 1, 1}, {-1, -1, -1, 1}, {-1, -2, -1, -1}};
    for (const Case& c : cases) {
        TGKSprite& s = Place(fkKlein, anim::KleinLinks, 2, 500, 200, c.step, 0.1);
        DataOf(s).Counter = c.mode;
        Move(s);
        EXPECT_EQ(s.GetX(), 500 + c.dx) << c.step << " " << c.mode;
        EXPECT_EQ(s.GetY(), 200 + c.dy) << c.step << " " << c.mode;
        EXPECT_EQ(DataOf(s).Counter, c.mode);
    }
}

TEST_F(Movement, ASwimmerBobsWithItsAnimationByUpToItsLayer) {
    struct Case {
        int32_t layer, frame, bob;
    };
    // Frame 17 reads wave entry 0 (straight up), frame 1 entry 16; frame 21 entry 4 = -0.707.
    const Case cases[] = {{4, 17, -4}, {4, 1, 4}, {1, 17, -1}, {4, 21, -3}, {1, 25, 0}};
    for (const Case& c : cases) {
        TGKSprite& s = Place(fkGross, anim::GrossRechts, c.layer, 300, 200, +1, 0.8);
        DataOf(s).Counter = 10000;
        s.Frame = c.frame;
        Move(s);
        EXPECT_EQ(s.OffsetY, c.bob) << c.layer << " " << c.frame;
        EXPECT_EQ(s.OffsetX, form.LayerScroll(c.layer));
    }
}

TEST_F(Movement, FiguresLeavingTheWorldAreMarkedAtOnce) {
    struct Case {
        const char* what;
        int32_t kind, animation, step, mode, x, y;
        bool outerEdge; // y is measured from the bottom, less the height
    };
    const Case cases[] = {
        {"right edge", fkGross, anim::GrossRechts, +1, 10000, 4000, 100, false},
        {"left edge", fkGross, anim::GrossLinks, -1, 10000, 0, 100, false},
        {"drifting down past the bottom", fkGross, anim::GrossRechts, +1, -2, 1000, 0, true},
    };
    for (const Case& c : cases) {
        TGKSprite& s = Place(c.kind, c.animation, 4, c.x, c.y, c.step, 0.1);
        if (c.x == 0) s.SetX(static_cast<int16_t>(-s.Width)); // wholly left after one step
        if (c.outerEdge) s.SetY(static_cast<int16_t>(480 - s.Height));
        DataOf(s).Counter = c.mode;
        form.FSwimmerCount = 1;
        form.FRemovalCount = 0;
        Move(s);
        EXPECT_EQ(s.Kind, fkRemoved) << c.what;
        EXPECT_EQ(form.FSwimmerCount, 0) << c.what;
        EXPECT_EQ(form.FRemovalCount, 1) << c.what;
    }
}

TEST_F(Movement, ASinkingZandrelStaysWithItsTopAt480AndGoesAt481) {
    TGKSprite& s = Place(fkSinking, 55, 4, 1000, 479, +1, 0.1);
    form.FSwimmerCount = 1;
    Move(s);
    EXPECT_EQ(s.GetY(), 480);
    EXPECT_EQ(s.Kind, fkSinking);
    EXPECT_TRUE(s.Visible);
    Move(s);
    EXPECT_EQ(s.GetY(), 481);
    EXPECT_EQ(s.Kind, fkRemoved);
    EXPECT_FALSE(s.Visible);
    EXPECT_FALSE(s.Enabled);
    EXPECT_EQ(form.FSwimmerCount, 0);
    EXPECT_EQ(form.FRemovalCount, 1);
}

TEST_F(Movement, ASinkingZandrelSwaysByUpToItsLayer) {
    TGKSprite& s = Place(fkSinking, 55, 4, 1000, 100, +1, 0.1);
    DataOf(s).Counter = -2; // hit while drifting in mode -2
    int32_t lowest = 0, highest = 0;
    for (int m = 0; m < 32; ++m) {
        Move(s);
        const int32_t sway = s.OffsetX - form.LayerScroll(4);
        lowest = std::min(lowest, sway);
        highest = std::max(highest, sway);
        EXPECT_EQ(s.GetX(), 1000);
        EXPECT_EQ(s.OffsetY, 0); // no bob while sinking
    }
    EXPECT_EQ(lowest, -4);
    EXPECT_EQ(highest, 4);
}

TEST_F(Movement, TheSubmarineIsMarkedOnlyOnceItIsPast4000) {
    TGKSprite& s = Place(fkUBoot, anim::UBoot, 2, 3999, 100, +1, 0.2);
    Move(s);
    Move(s);
    EXPECT_EQ(s.GetX(), 4000);
    EXPECT_EQ(s.Kind, fkUBoot);
    Move(s);
    Move(s);
    EXPECT_EQ(s.GetX(), 4001);
    EXPECT_EQ(s.Kind, fkRemoved);
    EXPECT_EQ(form.FRemovalCount, 1);
    EXPECT_EQ(form.FSwimmerCount, 0); // the submarine was never counted
}

TEST_F(Movement, BubblesRiseSwayByHalfTheirLayerAndLeaveAboveTheTop) {
    for (int32_t layer : {1, 3, 5}) {
        TGKSprite& s = Place(fkBubble, anim::Bubble1, layer, 500, 200, -1, 0.1);
        int32_t widest = 0;
        for (int m = 0; m < 16; ++m) {
            Move(s);
            widest = std::max(widest, std::abs(s.OffsetX - form.LayerScroll(layer)));
        }
        EXPECT_EQ(s.GetY(), 184) << layer;
        EXPECT_EQ(widest, layer == 1 ? 0 : 2) << layer; // Round(0.5) = 0, Round(1.5) = 2
    }
    TGKSprite& leaving = Place(fkBubble, anim::Bubble1, 1, 500, 0, -1, 0.1);
    leaving.SetY(static_cast<int16_t>(-leaving.Height)); // its bottom row at -1 after a step
    form.FRemovalCount = 0;
    Move(leaving);
    EXPECT_EQ(leaving.Kind, fkRemoved);
    EXPECT_EQ(form.FRemovalCount, 1);
}

TEST_F(Movement, AScoreDigitRisesFasterEveryFrame) {
    TGKSprite& s = Place(fkDigit, anim::FirstDigit + 5, 4, 500, 300, -1, 1.0);
    std::vector<int32_t> rises;
    for (int m = 0; m < 14; ++m) {
        const int32_t y = s.GetY();
        Move(s);
        rises.push_back(y - s.GetY());
    }
    EXPECT_EQ(rises, (std::vector<int32_t>{0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7}));
    EXPECT_EQ(s.GetY(), 300 - 52);
}

TEST_F(Movement, FiguresFollowTheirLayersScroll) {
    form.FView = {3360, 0, 4000, 480};
    const TGKSprite& crosshair = *form.GKSpriteMgr.Sprites.Items(0);
    Move(*form.GKSpriteMgr.Sprites.Items(0));
    EXPECT_EQ(crosshair.OffsetX, 3360);
    const struct {
        int32_t layer, scroll;
    } cases[] = {{1, 157}, {2, 365}, {3, 635}, {4, 3360}, {5, 3360}};
    for (const auto& c : cases) {
        TGKSprite& s = Place(fkDigit, anim::FirstDigit, c.layer, 500, 300, -1, 1.0);
        Move(s);
        EXPECT_EQ(s.OffsetX, c.scroll) << c.layer;
    }
}

TEST_F(Movement, AFinishedHitAnimationHoldsItsLastFrame) {
    TGKSprite& hit = Place(fkSinking, 58, 2, 500, 100, +1, 0.1);
    form.GKSpriteMgrAnimationEnd(&hit);
    EXPECT_FALSE(hit.Animating);
    // Driven by the engine: ten frames, then it stays on the tenth.
    TGKSprite& driven = Place(fkSinking, 62, 1, 600, 100, +1, 0.1);
    driven.Frame = 0;
    for (int i = 0; i < 40; ++i) {
        world.backend.sleepMs(60);
        form.GKSpriteMgr.MoveSprites();
    }
    EXPECT_EQ(driven.Frame, 9);
    EXPECT_FALSE(driven.Animating);
}

TEST_F(Movement, KillSpriteMarksAndTheNextRunningFrameDeletes) {
    TGKSprite& s = Place(fkMittel, anim::MittelLinks, 3, 500, 100, -1, 0.1);
    form.FSwimmerCount = 1;
    const int32_t count = form.GKSpriteMgr.Sprites.Count();
    form.KillSprite(&s);
    EXPECT_EQ(form.FRemovalCount, 1);
    EXPECT_EQ(form.FSwimmerCount, 0);
    EXPECT_FALSE(s.Visible);
    form.PlayFrame(true);                               // the opening frame removes nothing
    EXPECT_EQ(form.GKSpriteMgr.Sprites.Count(), count); // nor does it spawn
    EXPECT_EQ(form.FRemovalCount, 1);
    form.FSwimmerCount = 20; // no new swimmer in this frame; a bubble may come
    form.PlayFrame(false);
    EXPECT_EQ(form.FRemovalCount, 0);
    for (int32_t i = 2; i < form.GKSpriteMgr.Sprites.Count(); ++i)
        EXPECT_EQ(form.GKSpriteMgr.Sprites.Items(i)->Kind, fkBubble);
}
