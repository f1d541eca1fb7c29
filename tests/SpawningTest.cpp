// Spawning: where swimmers and bubbles start, in which layer, how fast, and the order of the
// random draws that makes a seeded round replay exactly.
#include "game/AnimationCatalogue.h"
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <set>

using namespace testing_support;

namespace {

// Seeded rounds replay exactly only if the game takes its random numbers in a fixed order, and
// these tests pin that order. A test copies the form's generator, lets a Predict method repeat the
// draws on the copy, then spawns through the form and compares the resulting figure and the
// generator's seed. Figure is the flattened view of a sprite and its data that both sides are
// reduced to. Further tests check the ranges over many spawns without a prediction. A change to
// the order or number of draws in the game has to be made in the Predict methods as well.
struct Figure {
    int32_t kind, animation, layer, frame, x, y, step;
    double interval;
    int32_t counter;
    // The interval is compared as an exact double, so a prediction has to use the same arithmetic
    // as the game, such as 3 / 10.0 and not a sum of tenths.
    bool operator==(const Figure&) const = default;
};

// GoogleTest prints a figure through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Figure& f) {
    return out << "kind " << f.kind << " animation " << f.animation << " layer " << f.layer
               << " frame " << f.frame << " at (" << f.x << ", " << f.y << ") step " << f.step
               << " interval " << f.interval << " counter " << f.counter;
}

// Each test gets a fresh fixture, so each starts from seed 2024 with an empty round, whatever ran
// before.
class Spawning : public ::testing::Test {
  protected:
    void SetUp() override { StartEmptyRound(form); }

    // Relies on a new sprite being appended at the end of the list, and needs at least one sprite.
    Figure Last() const { return Describe(form.GKSpriteMgr.Sprites.Count() - 1); }
    Figure Describe(int32_t index) const {
        const TGKSprite& s = *form.GKSpriteMgr.Sprites.Items(index);
        // The cast is unchecked: the sprite's data must really be a TSpriteData.
        const auto& d = static_cast<const TSpriteData&>(*s.Data);
        return {s.Kind,   s.Animation, s.Layer,    s.Frame,  s.GetX(),
                s.GetY(), d.Step,      d.Interval, d.Counter};
    }
    const TGKSurface& FirstFrame(int32_t animation) {
        return form.GKScreen.ImageSurface(
            form.GKSpriteMgr.Animations.Items(animation).FrameImage(0, 0));
    }
    int32_t FrameCount(int32_t animation) {
        return form.GKSpriteMgr.Animations.Items(animation).SequenceCount(0);
    }
    int32_t PictureWidth(int32_t picture) {
        return form.GKBackground.Images.Items(picture).Image->Width();
    }

    // What SpawnZandrel makes, drawn in the game's order from a copy of the generator.
    Figure PredictZandrel(TRandomGenerator& r) {
        // One time in four the animation comes from 2 to 10, where 10 stands for the submarine;
        // otherwise it comes from 2 to 9. The submarine's chance is thus 1/4 * 1/9 = 1/36.
        int32_t a;
        if (r.Random(4) == 1) {
            a = 2 + r.Random(9);
        } else {
            a = 2 + r.Random(8);
            // One time in three the choice is replaced by 8 or 9. The replaced draw has still been
            // taken, so leaving it out would shift every later number.
            if (r.Random(3) == 1) a = 8 + r.Random(2);
        }
        if (a == 10) a = anim::UBoot;
        struct Row {
            int32_t kind, layer, step, draw, margin;
        };
        // A draw of 0 marks a fixed interval that takes no random number. An animation without a
        // row makes at() throw.
        static const std::map<int32_t, Row> table = {
            {2, {0, 4, +1, 2, 28}},  {3, {0, 4, -1, 2, 28}},  {4, {1, 3, -1, 3, 28}},
            {5, {1, 3, +1, 3, 28}},  {6, {2, 2, -1, 5, 28}},  {7, {2, 2, +1, 5, 28}},
            {8, {4, 1, -1, 7, 128}}, {9, {4, 1, +1, 7, 128}}, {54, {40, 2, +1, 0, 128}},
        };
        const Row row = table.at(a);
        // With a draw of 7 the interval runs from 0.1 to 0.7 in tenths.
        const double interval = row.draw ? (r.Random(row.draw) + 1) / 10.0 : 0.2;
        const int32_t frame = r.Random(FrameCount(a));
        const int32_t w = FirstFrame(a).Width(), h = FirstFrame(a).Height();
        const int32_t scroll = form.LayerScroll(row.layer);
        int32_t x;
        // x runs from -w to the picture's width - 1 and is drawn again until the figure lies
        // wholly outside the 640-pixel view. Each rejected try uses up a number, so the count of
        // draws depends on the scroll position and the frame width.
        do x = r.Random(PictureWidth(row.layer - 1) + w) - w;
        while (!(x - scroll + w < 0 || x - scroll > 640));
        // The margin keeps the top edge above the bottom of the screen; for fkGross the height is
        // subtracted too, so the whole figure stays above the margin.
        const int32_t y = r.Random(480 - row.margin - (row.kind == fkGross ? h : 0));
        const int32_t counter = 50 + r.Random(500);
        return {row.kind, a, row.layer, frame, x, y, row.step, interval, counter};
    }

    // What SpawnBubble(sentinel, Y) makes.
    Figure PredictBubble(TRandomGenerator& r, int32_t y) {
        // One time in five any of 10 to 17 is taken; failing that, one time in three one of 10 to
        // 13; else it stays 10. Animation 10 thus comes up in 1/40 + 4/5 * (1/12 + 2/3) = 5/8 of
        // the cases. The second test draws only when the first fails.
        int32_t b = 10;
        if (r.Random(5) == 1)
            b = 10 + r.Random(8);
        else if (r.Random(3) == 1)
            b = 10 + r.Random(4);
        // Animations 10 and 11 belong to layer 1, 12 to layer 2, 13 to layer 3, 14 to layer 4, and
        // 15 to 17 to layer 5.
        const int32_t layer = std::array{1, 1, 2, 3, 4, 5, 5, 5}[static_cast<size_t>(b - 10)];
        // Layer 5 takes its width from the same picture as layer 4. Unlike a swimmer, a bubble may
        // start in view, so there is one draw for x, and it comes before the frame's.
        const int32_t x = r.Random(PictureWidth(layer <= 4 ? layer - 1 : 3));
        const int32_t frame = r.Random(FrameCount(b));
        int32_t step = -1;
        double interval = 0.1;
        // Layers 1 to 4 vary the interval and move one pixel per step; layer 5 keeps 0.1 and
        // varies the step from -2 to -4 instead.
        switch (layer) {
        case 1: interval = (r.Random(6) + 3) / 10.0; break;
        case 2: interval = (r.Random(4) + 2) / 10.0; break;
        case 3: interval = (r.Random(3) + 1) / 10.0; break;
        case 4: interval = (r.Random(2) + 1) / 10.0; break;
        default: step = -(r.Random(3) + 2); break;
        }
        return {fkBubble, b, layer, frame, x, y, step, interval, 0};
    }

    GameWorld world{true, 2024};
    // Must stay below world, since members are initialised in order of declaration and this
    // reference is taken from it.
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(Spawning, LayersScrollInParallaxWithTheView) {
    struct Case {
        int32_t viewLeft, layer, scroll;
    };
    // Layers 1 to 3 lag behind the view, while 0, 4 and 5 follow it fully. Halfway along, layer 1
    // gives 79 and layer 3 gives 318, the halves of 157 and 635 rounded up.
    const Case cases[] = {
        {0, 1, 0},       {0, 4, 0},       {3360, 1, 157},  {3360, 2, 365}, {3360, 3, 635},
        {3360, 4, 3360}, {3360, 0, 3360}, {3360, 5, 3360}, {1680, 1, 79},  {1680, 3, 318},
    };
    for (const Case& c : cases) {
        form.FView = {c.viewLeft, 0, c.viewLeft + 640, 480};
        EXPECT_EQ(form.LayerScroll(c.layer), c.scroll) << c.viewLeft << " " << c.layer;
    }
}

TEST_F(Spawning, SwimmersReplayTheirRandomDrawsInOrder) {
    for (int32_t viewLeft : {0, 1680, 3360}) {
        form.FView = {viewLeft, 0, viewLeft + 640, 480};
        for (int i = 0; i < 150; ++i) {
            // The copy has to be taken before the spawn, which advances the form's own generator.
            TRandomGenerator mirror = form.RandomGenerator();
            const Figure expected = PredictZandrel(mirror);
            form.SpawnZandrel();
            ASSERT_EQ(Last(), expected) << "view " << viewLeft << ", spawn " << i;
            // Equal seeds also rule out an extra or missing draw that left no trace in the figure.
            ASSERT_EQ(form.RandomGenerator().RandSeed, mirror.RandSeed);
        }
    }
}

TEST_F(Spawning, SwimmersStartOutOfViewWithinTheirRanges) {
    std::set<int32_t> animations;
    int32_t submarines = 0, spawned = 0;
    for (int32_t viewLeft : {0, 3360}) {
        form.FView = {viewLeft, 0, viewLeft + 640, 480};
        for (int i = 0; i < 400; ++i, ++spawned) {
            form.SpawnZandrel();
            const Figure f = Last();
            const TGKSprite& s =
                *form.GKSpriteMgr.Sprites.Items(form.GKSpriteMgr.Sprites.Count() - 1);
            animations.insert(f.animation);
            submarines += f.kind == fkUBoot;
            const int32_t w = s.Width, h = s.Height;
            const int32_t picture = PictureWidth(f.layer - 1);
            EXPECT_GE(f.x, -w);
            EXPECT_LE(f.x, picture - 1);
            if (viewLeft == 0) {
                EXPECT_GE(f.x, 641) << f; // nothing lies left of the view at 0
            } else if (f.layer == 1) {
                // Layer 1 is scrolled by 157 here, so a hidden figure ends before 157 or starts
                // after 157 + 640 = 797.
                EXPECT_TRUE(f.x <= 156 - w || f.x >= 798) << f;
            } else if (f.layer == 4) {
                EXPECT_LE(f.x, 3359 - w) << f;
            }
            // Random's upper bound is exclusive, hence the final -1: 480 - 28 - 1 = 451 and 480 -
            // 128 - 1 = 351.
            const int32_t lowestTop = f.kind == fkGross                           ? 480 - 28 - h - 1
                                      : (f.kind == fkMittel || f.kind == fkKlein) ? 451
                                                                                  : 351;
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.y, lowestTop) << f;
            EXPECT_GE(f.counter, 50);
            EXPECT_LE(f.counter, 549);
        }
    }
    // At 1 in 36, about 22 submarines are expected in 800 spawns; the fixed seed makes the outcome
    // repeatable.
    EXPECT_EQ(animations, (std::set<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, anim::UBoot}));
    EXPECT_EQ(form.FSwimmerCount, spawned - submarines); // the submarine is not counted
}

TEST_F(Spawning, BubblesReplayTheirRandomDrawsInOrder) {
    for (int i = 0; i < 300; ++i) {
        TRandomGenerator mirror = form.RandomGenerator();
        const bool fromBelow = i % 2 == 0;
        // Even rounds pass kRandomPlace for y, which gives the fixed height 480 and takes no draw;
        // odd rounds pass i itself.
        const int32_t y = fromBelow ? 480 : i % 480;
        const Figure expected = PredictBubble(mirror, y);
        form.SpawnBubble(kRandomPlace, fromBelow ? kRandomPlace : y);
        ASSERT_EQ(Last(), expected) << "spawn " << i;
        ASSERT_EQ(form.RandomGenerator().RandSeed, mirror.RandSeed);
    }
    EXPECT_EQ(form.FSwimmerCount, 0); // bubbles are not counted
}

TEST_F(Spawning, BubblesRiseAtTheirLayersSpeeds) {
    // Dividing a whole number by 10.0 gives the same double as the decimal literal, so the sets
    // can be compared exactly.
    const std::map<int32_t, std::set<double>> intervals = {{1, {0.3, 0.4, 0.5, 0.6, 0.7, 0.8}},
                                                           {2, {0.2, 0.3, 0.4, 0.5}},
                                                           {3, {0.1, 0.2, 0.3}},
                                                           {4, {0.1, 0.2}},
                                                           {5, {0.1}}};
    std::map<int32_t, std::set<double>> seen;
    std::set<int32_t> steps;
    // The rarest values are layer 4's two intervals, each at 1/40 * 1/2 = 1/80, or about 25 times
    // in 2000 spawns.
    for (int i = 0; i < 2000; ++i) {
        form.SpawnBubble(kRandomPlace, kRandomPlace);
        const Figure f = Last();
        EXPECT_EQ(f.y, 480); // wholly below the screen
        seen[f.layer].insert(f.interval);
        if (f.layer == 5)
            steps.insert(f.step);
        else
            EXPECT_EQ(f.step, -1);
    }
    EXPECT_EQ(seen, intervals);
    EXPECT_EQ(steps, (std::set<int32_t>{-4, -3, -2}));
}

TEST_F(Spawning, StartRoundCreatesCrosshairDotSwimmersAndBubblesInThatOrder) {
    TRandomGenerator mirror = form.RandomGenerator();
    form.StartRound();
    const auto& sprites = form.GKSpriteMgr.Sprites;
    ASSERT_GE(sprites.Count(), 2);
    EXPECT_EQ(sprites.Items(0)->Kind, fkCursor);
    EXPECT_EQ(sprites.Items(1)->Kind, fkDot);
    // AddSprite draws a frame for the crosshair and the dot as well.
    mirror.Random(FrameCount(anim::AimCursor));
    mirror.Random(FrameCount(anim::Dot));
    // Between 1 and 10 swimmers, so the round starts with 104 to 113 sprites.
    const int32_t swimmers = 1 + mirror.Random(10);
    ASSERT_EQ(sprites.Count(), 2 + swimmers + 101);
    // PredictZandrel reads the scroll after StartRound has finished, so this needs the view to be
    // the one the swimmers were spawned with.
    for (int32_t i = 0; i < swimmers; ++i) EXPECT_EQ(Describe(2 + i), PredictZandrel(mirror));
    for (int32_t i = 0; i < 101; ++i) {
        // Here StartRound draws each bubble's height itself, just before the bubble's own draws,
        // so the first bubbles are spread over the whole screen.
        const int32_t y = mirror.Random(480);
        EXPECT_EQ(Describe(2 + swimmers + i), PredictBubble(mirror, y));
    }
    EXPECT_EQ(form.RandomGenerator().RandSeed, mirror.RandSeed);
}
