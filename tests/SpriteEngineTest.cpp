// The sprite engine: 16.16 fixed point, direction tables, frame timing, animation and
// direction changes, the per-frame pass, drawing by layers and the pixel-precise collision
// test; the game's simple sprite and the rectangle routines.
#include "sprites/RectTools.h"
#include "sprites/SimpleSprite.h"
#include "sprites/gkspts.h"
#include "support/SpriteStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using testing_support::PatternImage;
using testing_support::SolidImage;
using testing_support::SpriteStage;

namespace {

// Images of the stage: two solid 4 x 4 squares, a ring with a transparent centre, a one-pixel
// dot, and ten frames whose width tells which frame is showing (frame k is k + 1 wide).
constexpr uint16_t kSquare5 = 0, kSquare6 = 1, kRing = 2, kDot = 3, kFirstFrame = 4;

std::vector<TImgHdr> StageImages() {
    std::vector<TImgHdr> images;
    images.push_back(SolidImage(4, 4, 5));
    images.push_back(SolidImage(4, 4, 6));
    images.push_back(PatternImage(4, 4, [](int x, int y) {
        return static_cast<uint8_t>(x >= 1 && x <= 2 && y >= 1 && y <= 2 ? 0 : 3);
    }));
    images.push_back(SolidImage(1, 1, 7));
    for (int k = 0; k < 10; ++k)
        images.push_back(SolidImage(k + 1, 20 - k, static_cast<uint8_t>(10 + k)));
    return images;
}

class SpriteEngine : public ::testing::Test {
  protected:
    SpriteStage stage{StageImages()};
    // Ten frames, 30 ms apart: the width of the showing image is Frame + 1.
    int32_t tenFrames(bool loop, int32_t delay = 30) {
        return stage.addAnimation(
            loop, delay,
            {kFirstFrame + 0, kFirstFrame + 1, kFirstFrame + 2, kFirstFrame + 3, kFirstFrame + 4,
             kFirstFrame + 5, kFirstFrame + 6, kFirstFrame + 7, kFirstFrame + 8, kFirstFrame + 9});
    }
    uint8_t backPixel(int x, int y) { return stage.screen.BackSurface().Row(y)[x]; }
};

// A sprite without a display: enough for the fixed-point arithmetic.
struct BareSprite {
    BareSprite() {
        manager.Animations.Items(manager.Animations.Add("", true)).SetFrames(0, {0});
        sprite = std::make_unique<TGKSimpleSprite>(&manager, 0, 0, 0, 0, 0);
    }
    TGKSpriteMgr manager;
    std::unique_ptr<TGKSimpleSprite> sprite;
};

constexpr int32_t Fixed(int32_t whole, int32_t fraction) {
    return whole * 65536 + fraction;
}

} // namespace

// --- fixed point ---------------------------------------------------------------------------

TEST(FixedPoint, GetXAndGetYRoundHalvesUp) {
    struct Case {
        int32_t raw;
        int16_t expected;
    };
    const Case cases[] = {
        {Fixed(10, 0x8000), 11}, // exactly one half
        {Fixed(10, 0x7FFF), 10}, // just below one half
        {Fixed(10, 0xFFFF), 11},
        {-32768, 0},  // -0.5
        {-98304, -1}, // -1.5
        {-98305, -2}, // just below -1.5
        {-65536, -1},
        {Fixed(-30, 0), -30},
        {Fixed(32767, 0x7FFF), 32767},
    };
    BareSprite bare;
    for (const Case& c : cases) {
        bare.sprite->X = c.raw;
        bare.sprite->Y = c.raw;
        EXPECT_EQ(bare.sprite->GetX(), c.expected) << "raw " << c.raw;
        EXPECT_EQ(bare.sprite->GetY(), c.expected) << "raw " << c.raw;
    }
}

TEST(FixedPoint, SetXThenGetXGivesBackEveryPixelAndClearsTheFraction) {
    BareSprite bare;
    TGKSprite& s = *bare.sprite;
    for (int v = -32768; v <= 32767; ++v) {
        s.X = s.Y = 0x7FFF; // a fraction that must go
        s.SetX(static_cast<int16_t>(v));
        s.SetY(static_cast<int16_t>(v));
        ASSERT_EQ(s.GetX(), v);
        ASSERT_EQ(s.GetY(), v);
        ASSERT_EQ(s.X & 0xFFFF, 0) << v;
        ASSERT_EQ(s.X, v * 65536) << v;
    }
}

TEST(FixedPoint, SpeedSettersStoreTheRealRoundedTiesToEven) {
    struct Case {
        double real;
        int32_t stored;
    };
    const Case cases[] = {
        {0.5 / 65536, 0},   {1.5 / 65536, 2},   {2.5 / 65536, 2}, {-0.5 / 65536, 0},
        {-1.5 / 65536, -2}, {-2.5 / 65536, -2}, {1.25, 81920},    {0.3, 19661},
        {-0.3, -19661},     {-1.0, -65536},     {0.0, 0},
    };
    using Setter = void (TGKSprite::*)(double);
    struct Field {
        Setter set;
        int32_t TGKSprite::*value;
        const char* name;
    };
    const Field fields[] = {
        {&TGKSprite::SetSpeedX, &TGKSprite::SpeedX, "SpeedX"},
        {&TGKSprite::SetSpeedY, &TGKSprite::SpeedY, "SpeedY"},
        {&TGKSprite::SetMinSpeed, &TGKSprite::MinSpeed, "MinSpeed"},
        {&TGKSprite::SetMaxSpeed, &TGKSprite::MaxSpeed, "MaxSpeed"},
        {&TGKSprite::SetAcceleration, &TGKSprite::Acceleration, "Acceleration"},
        {&TGKSprite::SetDeceleration, &TGKSprite::Deceleration, "Deceleration"},
    };
    BareSprite bare;
    for (const Field& field : fields)
        for (const Case& c : cases) {
            (bare.sprite.get()->*field.set)(c.real);
            EXPECT_EQ(bare.sprite.get()->*field.value, c.stored) << field.name << " " << c.real;
        }
    bare.sprite->SetSpeed(2.5 / 65536);
    EXPECT_EQ(bare.sprite->Speed, 2);
}

TEST(FixedPoint, RoundHalfEvenKeepsHugeValuesAwayFromUndefinedConversions) {
    const std::pair<double, int32_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {-2.5, -2},
        {-0.5, 0},
        {-0.0, 0},
        {0.49999999999999994, 0}, // the double below 0.5, which adding 0.5 would round up
        {-1.5000000000000002, -2},
        {2.5000000000000004, 3},
        {1.0 / 65536 * 32768, 0}, // half a fixed-point unit's 2^16 steps
        // Beyond 32 bits the low 32 bits stay, as in an integer assignment.
        {4294967296.0 + 7, 7},
        {-4294967296.0 - 7, -7},
        // Either side of 2^51, where the quick rounding stops.
        {0x1p51 - 0.5, 0},
        {0x1p51 - 1.5, -2},
        {0x1p51 + 1, 1},
        {-0x1p51 - 1, -1},
        {0x1p52 + 3, 3},
        {std::nan(""), 0},
        {1e300, INT32_MAX},
        {-1e300, INT32_MIN},
        {-HUGE_VAL, INT32_MIN},
    };
    for (const auto& [real, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(real), rounded) << std::hexfloat << real;
}

TEST(FixedPoint, DirectionTablesFollowTheirFormulasAndTheListedRows) {
    for (int d = 0; d < 32; ++d) {
        const double angle = d * 11.25 * std::numbers::pi / 180.0;
        EXPECT_EQ(DirectionX[d], std::lround(65536 * std::sin(angle))) << d;
        EXPECT_EQ(DirectionY[d], -std::lround(65536 * std::cos(angle))) << d;
    }
    const std::pair<int, std::pair<int32_t, int32_t>> rows[] = {
        {0, {0, -65536}}, {1, {12785, -64277}}, {4, {46341, -46341}},
        {8, {65536, 0}},  {16, {0, 65536}},     {24, {-65536, 0}},
    };
    for (const auto& [d, xy] : rows) {
        EXPECT_EQ(DirectionX[d], xy.first) << d;
        EXPECT_EQ(DirectionY[d], xy.second) << d;
    }
}

TEST(FixedPoint, SpeedAlongADirectionBecomesTheVelocityAndAccelerationStopsAtMaxSpeed) {
    BareSprite bare;
    TGKSprite& s = *bare.sprite;
    s.SetDirection(4);
    s.SetSpeed(2.0);
    EXPECT_EQ(s.SpeedX, 92682); // 2 x 46341
    EXPECT_EQ(s.SpeedY, -92682);
    s.SetDirection(8);
    EXPECT_EQ(s.SpeedX, 131072);
    EXPECT_EQ(s.SpeedY, 0);

    s.SetSpeed(0);
    s.SetMaxSpeed(1.0);
    s.SetAcceleration(0.75);
    s.Accelerate();
    EXPECT_EQ(s.Speed, 49152);
    s.Accelerate();
    EXPECT_EQ(s.Speed, 65536) << "capped at MaxSpeed";
    EXPECT_EQ(s.SpeedX, 65536);
}

// --- frame timing --------------------------------------------------------------------------

TEST_F(SpriteEngine, FirstUpdateAdvancesAtOnceThenWaitsForTheDelay) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true, 99999));
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.Width, 1);
    s.Animate(123456); // LastFrameTime starts at 0
    EXPECT_EQ(s.Frame, 1);
    EXPECT_EQ(s.Width, 2);
    s.Animate(123456 + 99998);
    EXPECT_EQ(s.Frame, 1);
    s.Animate(123456 + 99999); // a difference equal to the delay is enough
    EXPECT_EQ(s.Frame, 2);
    EXPECT_EQ(s.LastFrameTime, 123456u + 99999u);
}

TEST_F(SpriteEngine, ALoopingOneFrameAnimationWithDelayZeroRefreshesItsSizeOnEveryUpdate) {
    TGKSimpleSprite& s = stage.addSprite(stage.addAnimation(true, 0, {kDot}));
    for (uint32_t tick : {5u, 5u, 6u}) {
        s.Width = s.Height = -1;
        s.Animate(tick);
        EXPECT_EQ(s.Frame, 0);
        EXPECT_EQ(s.Width, 1);
        EXPECT_EQ(s.Height, 1);
    }
}

TEST_F(SpriteEngine, ANonLoopingAnimationHoldsItsLastFrameAndReportsTheEndEveryDelay) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(false, 60));
    std::vector<uint32_t> endTicks;
    stage.manager.OnAnimationEnd = [&](TGKSprite* sprite) {
        EXPECT_EQ(sprite, &s);
        endTicks.push_back(sprite->LastFrameTime);
    };
    uint32_t tick = 1000;
    for (int i = 0; i < 9; ++i, tick += 60) s.Animate(tick);
    EXPECT_EQ(s.Frame, 9);
    EXPECT_EQ(s.Width, 10);
    EXPECT_TRUE(endTicks.empty());
    for (int i = 0; i < 3; ++i, tick += 60) {
        s.Animate(tick - 1); // within the delay: nothing
        s.Animate(tick);
        EXPECT_EQ(s.Frame, 9) << "Frame never reaches Count";
    }
    EXPECT_EQ(endTicks, (std::vector<uint32_t>{1540, 1600, 1660}));

    // The game freezes the finished animation from inside the handler.
    stage.manager.OnAnimationEnd = [&](TGKSprite* sprite) {
        endTicks.push_back(sprite->LastFrameTime);
        sprite->Animating = false;
    };
    s.Animate(tick);
    for (int i = 1; i <= 5; ++i) s.Animate(tick + 60 * i);
    EXPECT_EQ(endTicks.size(), 4u) << "no further events once Animating is cleared";
    EXPECT_EQ(s.Frame, 9);
}

TEST_F(SpriteEngine, ALoopingAnimationWrapsFromItsLastFrameToTheFirst) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true, 30));
    s.Frame = 8; // set from outside, as the game does: used at the next step
    s.Animate(1000);
    EXPECT_EQ(s.Frame, 9);
    s.Animate(1030);
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.Width, 1);
}

TEST_F(SpriteEngine, TheTickDifferenceIsUnsignedSoTheTickMayWrap) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true, 30));
    s.LastFrameTime = 0xFFFFFFF0u;
    s.Animate(0x0000000Du); // 29 ms later across the wrap
    EXPECT_EQ(s.Frame, 0);
    s.Animate(0x0000000Eu); // 30 ms later
    EXPECT_EQ(s.Frame, 1);
    EXPECT_EQ(s.LastFrameTime, 0x0000000Eu);
}

TEST_F(SpriteEngine, SetAnimationWithTheCurrentIndexKeepsTheFrame) {
    const int32_t walk = tenFrames(true, 30);
    const int32_t other = stage.addAnimation(false, 500, {kSquare5, kSquare6});
    TGKSimpleSprite& s = stage.addSprite(walk);
    s.Frame = 6;
    s.LastFrameTime = 777;
    s.SetAnimation(walk);
    EXPECT_EQ(s.Frame, 6);

    s.Animating = false;
    s.SetAnimation(other);
    EXPECT_EQ(s.Animation, other);
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.FrameCount, 2);
    EXPECT_EQ(s.FrameDelay, 500);
    EXPECT_EQ(s.Width, 4);
    EXPECT_EQ(s.LastFrameTime, 777u) << "left as it was";
    EXPECT_FALSE(s.Animating) << "left as it was";
}

TEST_F(SpriteEngine, DirectionsWithoutASequenceKeepTheOldFramesOrFallBackToZero) {
    const int32_t all = tenFrames(true, 30);
    // An animation with frames for direction 0 and 5 only.
    const int32_t sparse = stage.manager.Animations.Add("", true);
    TGKAnimation& animation = stage.manager.Animations.Items(sparse);
    for (int d : {0, 5}) {
        animation.Sequences[d] = std::make_unique<TGKFrameSequence>();
        animation.Sequences[d]->Count = 1;
        animation.Sequences[d]->Delay = 40 + d;
        animation.Sequences[d]->Frames[0] = d == 0 ? kSquare5 : kDot;
    }
    TGKSimpleSprite& s = stage.addSprite(all);
    s.SetDirection(5);
    EXPECT_EQ(s.Sequence, 5);
    s.Frame = 3;
    s.SetAnimation(sparse);
    EXPECT_EQ(s.Direction, 5);
    EXPECT_EQ(s.Sequence, 5);
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.FrameDelay, 45);
    EXPECT_EQ(s.Width, 1);

    s.SetDirection(9); // no sequence: the direction turns, the frames of 5 go on playing
    EXPECT_EQ(s.Direction, 9);
    EXPECT_EQ(s.Sequence, 5);
    EXPECT_EQ(s.FrameDelay, 45);

    s.SetAnimation(all);
    s.SetDirection(7);
    s.SetAnimation(sparse); // 7 has no sequence here: back to direction 0
    EXPECT_EQ(s.Direction, 0);
    EXPECT_EQ(s.Sequence, 0);
    EXPECT_EQ(s.Width, 4);
}

TEST_F(SpriteEngine, BadIndicesRaiseInsteadOfReadingStrayMemory) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true));
    EXPECT_THROW(s.SetAnimation(99), std::out_of_range);
    EXPECT_EQ(s.Animation, 0) << "the sprite is unchanged";
    EXPECT_THROW(stage.manager.Sprites.Items(5), std::out_of_range);
    EXPECT_THROW(stage.manager.Sprites.Delete(-1), std::out_of_range);
    EXPECT_THROW(stage.manager.Animations.Items(0).FrameImage(32, 0), std::out_of_range);
    EXPECT_THROW(stage.manager.Animations.Items(0).FrameImage(0, 32), std::out_of_range);
    EXPECT_EQ(stage.manager.Sprites.Count(), 1);
}

// --- the simple sprite ---------------------------------------------------------------------

TEST_F(SpriteEngine, ASimpleSpriteStartsOnFrameZeroWhereverItIsBorn) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true), -30, 480, 7);
    EXPECT_EQ(s.GetX(), -30);
    EXPECT_EQ(s.GetY(), 480);
    EXPECT_EQ(s.Kind, 7);
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.FrameCount, 10);
    EXPECT_EQ(s.FrameDelay, 30);
    EXPECT_EQ(s.Width, 1);
    EXPECT_EQ(s.Height, 20);
    EXPECT_TRUE(s.Visible && s.Enabled && s.Animating && s.Accelerating);
    EXPECT_FALSE(s.Frozen);
    EXPECT_EQ(s.LimitActions, (std::array<uint8_t, 4>{4, 4, 4, 4}));
    EXPECT_EQ(s.Limits, (TRect{0, 0, 640, 480}));
    EXPECT_FALSE(s.Data);
    EXPECT_EQ(s.Follower, nullptr);
}

TEST_F(SpriteEngine, AMoveAnimatesKeepsAStillSpriteInPlaceAndReportsIt) {
    TGKSimpleSprite& s = stage.addSprite(tenFrames(true), 100, 50);
    int moved = 0;
    stage.manager.OnSpriteMoved = [&](TGKSprite* sprite) {
        EXPECT_EQ(sprite, &s);
        EXPECT_EQ(sprite->Frame, moved + 1) << "animated before the event";
        ++moved;
    };
    for (uint32_t tick = 1000; tick < 1000 + 5 * 30; tick += 30) s.Move(tick);
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(s.X, Fixed(100, 0));
    EXPECT_EQ(s.Y, Fixed(50, 0));
}

TEST_F(SpriteEngine, AMoveAppliesTheVelocityToTheSpriteAndItsFollowerUnlessFrozen) {
    TGKSimpleSprite& leader = stage.addSprite(tenFrames(true), 10, 10);
    TGKSimpleSprite& follower = stage.addSprite(0, 0, 0);
    leader.Follower = &follower;
    leader.SpeedX = Fixed(1, 0x8000);
    leader.SpeedY = -Fixed(2, 0);
    leader.Move(1000);
    EXPECT_EQ(leader.X, Fixed(11, 0x8000));
    EXPECT_EQ(leader.Y, Fixed(8, 0));
    EXPECT_EQ(follower.X, Fixed(1, 0x8000));
    EXPECT_EQ(follower.Y, -Fixed(2, 0));
    leader.Frozen = true;
    leader.Move(2000);
    EXPECT_EQ(leader.X, Fixed(11, 0x8000));
    EXPECT_EQ(follower.X, Fixed(1, 0x8000));
}

// --- the per-frame pass ----------------------------------------------------------------------

TEST_F(SpriteEngine, MoveSpritesMovesEnabledSpritesOnceInIndexOrderWithOneTick) {
    const int32_t walk = tenFrames(true);
    TGKSimpleSprite& first = stage.addSprite(walk);
    TGKSimpleSprite& disabled = stage.addSprite(walk);
    TGKSimpleSprite& hidden = stage.addSprite(walk);
    disabled.Disable();
    hidden.Hide();
    hidden.Layer = 5; // a layer no frame draws
    stage.backend.sleepMs(5000);
    std::vector<TGKSprite*> order;
    stage.manager.OnSpriteMoved = [&](TGKSprite* sprite) {
        order.push_back(sprite);
        // A figure born during the pass is first moved in the next one.
        if (order.size() == 1) stage.addSprite(walk);
    };
    stage.manager.MoveSprites();
    EXPECT_EQ(order, (std::vector<TGKSprite*>{&first, &hidden}));
    EXPECT_EQ(first.LastFrameTime, stage.screen.GetTickCount());
    EXPECT_EQ(hidden.LastFrameTime, stage.screen.GetTickCount());
    EXPECT_EQ(disabled.Frame, 0);
    EXPECT_EQ(disabled.LastFrameTime, 0u) << "disabled sprites do not animate";

    order.clear();
    stage.manager.OnSpriteMoved = [&](TGKSprite* sprite) { order.push_back(sprite); };
    stage.manager.MoveSprites();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2], stage.manager.Sprites.Items(3));
}

// --- drawing -------------------------------------------------------------------------------

TEST_F(SpriteEngine, WithinALayerTheLowestIndexEndsInFront) {
    const int32_t red = stage.addAnimation(true, 0, {kSquare5});
    const int32_t blue = stage.addAnimation(true, 0, {kSquare6});
    stage.addSprite(red, 100, 100).Layer = 2;
    stage.addSprite(blue, 100, 100).Layer = 2;
    TGKSimpleSprite& otherLayer = stage.addSprite(blue, 200, 100);
    otherLayer.Layer = 3;
    TGKSimpleSprite& invisible = stage.addSprite(blue, 300, 100);
    invisible.Layer = 2;
    invisible.Hide();
    TGKSimpleSprite& scrolled = stage.addSprite(blue, 400, 100);
    scrolled.Layer = 2;
    scrolled.OffsetX = 50;
    scrolled.OffsetY = -10;
    stage.screen.BackSurface().Erase(1);

    stage.manager.DrawSprites(2);
    EXPECT_EQ(backPixel(100, 100), 5);
    EXPECT_EQ(backPixel(103, 103), 5);
    EXPECT_EQ(backPixel(200, 100), 1) << "another layer";
    EXPECT_EQ(backPixel(300, 100), 1) << "invisible";
    EXPECT_EQ(backPixel(350, 110), 6) << "drawn at its position minus the offsets";
    EXPECT_EQ(backPixel(400, 100), 1);
}

TEST_F(SpriteEngine, SpritesAreDrawnAtTheirRoundedPositionsClippedAtTheEdges) {
    const int32_t square = stage.addAnimation(true, 0, {kSquare5});
    TGKSimpleSprite& s = stage.addSprite(square);
    s.X = Fixed(-3, 0x8000); // -2.5 shows at -2
    s.Y = Fixed(478, 0);
    stage.screen.BackSurface().Erase(1);
    stage.manager.DrawSprites(0);
    EXPECT_EQ(backPixel(0, 478), 5);
    EXPECT_EQ(backPixel(1, 479), 5);
    EXPECT_EQ(backPixel(2, 478), 1);
}

// --- collisions ----------------------------------------------------------------------------

TEST_F(SpriteEngine, CollideComparesOpaquePixelsOfTheOverlapOnly) {
    const int32_t ring = stage.addAnimation(true, 0, {kRing});
    const int32_t dot = stage.addAnimation(true, 0, {kDot});
    stage.addSprite(ring);
    stage.addSprite(dot);
    TGKSprites& sprites = stage.manager.Sprites;
    struct Case {
        int dotX, dotY;
        bool hit;
        const char* what;
    };
    const Case cases[] = {
        {10, 10, true, "on the ring's corner"},       {13, 12, true, "on the ring's right column"},
        {11, 11, false, "in the transparent centre"}, {12, 12, false, "in the transparent centre"},
        {14, 10, false, "just right of the box"},     {10, 14, false, "just below the box"},
        {9, 9, false, "diagonally outside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sprites.Collide(10, 10, c.dotX, c.dotY, 0, 1), c.hit) << c.what;
    EXPECT_TRUE(sprites.Collide(13, 12, 10, 10, 1, 0)) << "either order";
}

TEST_F(SpriteEngine, CollideNeedsBothSpritesEnabledButNotVisible) {
    const int32_t square = stage.addAnimation(true, 0, {kSquare5});
    const int32_t dot = stage.addAnimation(true, 0, {kDot});
    TGKSimpleSprite& target = stage.addSprite(square);
    TGKSimpleSprite& aim = stage.addSprite(dot);
    TGKSprites& sprites = stage.manager.Sprites;
    aim.Hide(); // the game's aiming dot is never shown
    EXPECT_TRUE(sprites.Collide(1, 1, 0, 0, 1, 0));
    target.Disable();
    EXPECT_FALSE(sprites.Collide(1, 1, 0, 0, 1, 0));
    EXPECT_FALSE(sprites.Collide(0, 0, 1, 1, 0, 1));
    target.Enabled = true;
    aim.Disable();
    EXPECT_FALSE(sprites.Collide(1, 1, 0, 0, 1, 0));
}

TEST_F(SpriteEngine, CollideUsesTheCurrentFrameOfEachSprite) {
    const int32_t flicker = stage.addAnimation(true, 0, {kSquare5, kRing});
    const int32_t dot = stage.addAnimation(true, 0, {kDot});
    TGKSimpleSprite& target = stage.addSprite(flicker);
    stage.addSprite(dot);
    EXPECT_TRUE(stage.manager.Sprites.Collide(0, 0, 1, 1, 0, 1));
    target.Frame = 1; // the ring: its centre is transparent
    EXPECT_FALSE(stage.manager.Sprites.Collide(0, 0, 1, 1, 0, 1));
}

// --- rectangles ----------------------------------------------------------------------------

TEST(RectTools, MoveRectToKeepsTheSizeAndInvertedRectanglesMeasureNegative) {
    struct Case {
        TRect before;
        int32_t x, y;
        TRect after;
    };
    const Case cases[] = {
        {{20, 0, 660, 480}, 0, 0, {0, 0, 640, 480}},
        {{-20, 0, 620, 480}, 0, 0, {0, 0, 640, 480}},
        {{5, 6, 15, 26}, -3, 100, {-3, 100, 7, 120}},
        {{10, 10, 0, 5}, 0, 0, {0, 0, -10, -5}},
    };
    for (const Case& c : cases) {
        TRect r = c.before;
        MoveRectTo(c.x, c.y, r);
        EXPECT_EQ(r, c.after);
        EXPECT_EQ(RectWidth(r), RectWidth(c.before));
        EXPECT_EQ(RectHeight(r), RectHeight(c.before));
    }
    EXPECT_EQ(RectWidth(TRect{10, 0, 4, 0}), -6);
    EXPECT_EQ(RectHeight(TRect{0, 9, 0, 2}), -7);
}

TEST(RectTools, ARectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    const TRect rect{10, 20, 30, 40};
    struct Case {
        TPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 25}, false}, {{15, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{20, 30}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectContains(rect, c.point), c.inside) << c.point.X << "," << c.point.Y;
    EXPECT_FALSE(RectContains(TRect{10, 10, 10, 20}, {10, 15})); // no width, nothing inside
}
