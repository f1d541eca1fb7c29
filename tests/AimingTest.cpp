// Aiming, firing and scoring: edge scrolling, the crosshair, the mouse latch, hits by kind and
// the rising point labels.
#include "game/AnimationCatalogue.h"
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace testing_support;
using engine::MouseButtonCode;

namespace {

class Aiming : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEmptyRound(form);
        form.FPhase = phPlaying;
    }

    TGKSprite& Place(int32_t kind, int32_t animation, int32_t layer, int32_t x, int32_t y) {
        return PlaceFigure(form, kind, animation, layer, x, y);
    }
    const TGKSurface& ImageOf(const TGKSprite& s) {
        return form.GKScreen.ImageSurface(
            form.GKSpriteMgr.Animations.Items(s.Animation).FrameImage(s.Sequence, s.Frame));
    }
    // A screen pixel where all the given figures (placed with offsets 0) are opaque, or, with
    // `opaque` false, a pixel inside the first one's image where it is transparent.
    std::optional<TPoint> FindPixel(std::vector<const TGKSprite*> figures, bool opaque = true) {
        const TGKSprite& first = *figures.front();
        const TGKSurface& image = ImageOf(first);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const TPoint at{first.GetX() + x, first.GetY() + y};
                if (at.X < 20 || at.X > 620) continue; // no edge scrolling
                bool all = true;
                for (const TGKSprite* s : figures) {
                    const TGKSurface& img = ImageOf(*s);
                    const int ix = at.X - s->GetX(), iy = at.Y - s->GetY();
                    const bool inside = ix >= 0 && iy >= 0 && ix < img.Width() && iy < img.Height();
                    all = all && inside && (img.Row(iy)[ix] != 0) == opaque;
                }
                if (all) return at;
            }
        return std::nullopt;
    }
    void FireAt(TPoint at) {
        world.backend.movePointer(at.X, at.Y);
        form.GKScreen.MouseButton = 1;
        form.AimAndShoot();
    }
    std::vector<int> SoundsSince(size_t mark) const {
        std::vector<int> sounds;
        const auto& played = world.backend.soundsPlayed();
        for (size_t i = mark; i < played.size(); ++i) sounds.push_back(played[i].index);
        return sounds;
    }
    std::vector<const TGKSprite*> Labels() const {
        std::vector<const TGKSprite*> labels;
        for (int32_t i = 2; i < form.GKSpriteMgr.Sprites.Count(); ++i)
            if (form.GKSpriteMgr.Sprites.Items(i)->Kind == fkDigit)
                labels.push_back(form.GKSpriteMgr.Sprites.Items(i));
        return labels;
    }

    GameWorld world{true, 99};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(Aiming, ThePointerAtAnEdgeScrollsTheViewWithinTheWorld) {
    struct Case {
        int32_t startLeft, pointerX, frames, endLeft;
    };
    const Case cases[] = {
        {0, 620, 1, 0},    {0, 621, 1, 20},  {0, 639, 200, 3360}, {3350, 621, 1, 3360},
        {100, 20, 1, 100}, {100, 19, 1, 80}, {10, 19, 1, 0},      {3360, 0, 200, 0},
    };
    for (const Case& c : cases) {
        form.FView = {c.startLeft, 0, c.startLeft + 640, 480};
        world.backend.movePointer(c.pointerX, 240);
        for (int f = 0; f < c.frames; ++f) form.AimAndShoot();
        EXPECT_EQ(form.FView, (TRect{c.endLeft, 0, c.endLeft + 640, 480}))
            << c.startLeft << " " << c.pointerX;
    }
}

TEST_F(Aiming, TheCrosshairCentresOnThePointAndTheHotSpotSitsOnIt) {
    form.FView = {40, 0, 680, 480};
    world.backend.movePointer(100, 200);
    form.AimAndShoot();
    const TGKSprite& crosshair = *form.GKSpriteMgr.Sprites.Items(0);
    const TGKSprite& hotSpot = *form.GKSpriteMgr.Sprites.Items(1);
    ASSERT_EQ(crosshair.Width, 32);
    ASSERT_EQ(crosshair.Height, 32);
    EXPECT_EQ(crosshair.GetX(), 140 - 15);
    EXPECT_EQ(crosshair.GetY(), 200 - 15);
    EXPECT_EQ(hotSpot.GetX(), 140);
    EXPECT_EQ(hotSpot.GetY(), 200);
}

TEST_F(Aiming, TwoLeftPressesBetweenFramesFireOneShot) {
    const size_t mark = world.backend.soundsPlayed().size();
    world.backend.click(MouseButtonCode::Left);
    world.backend.click(MouseButtonCode::Left);
    world.step();
    EXPECT_EQ(form.FShotsLeft, 7);
    EXPECT_EQ(form.GKScreen.MouseButton, 0);
    const std::vector<int> sounds = SoundsSince(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 8), 1);
}

TEST_F(Aiming, AnEmptyMagazineKeepsTheLeftPressUntilARightPressReloads) {
    form.FShotsLeft = 0;
    const size_t mark = world.backend.soundsPlayed().size();
    form.GKScreen.MouseButton = 1;
    form.AimAndShoot();
    EXPECT_EQ(form.GKScreen.MouseButton, 1);
    EXPECT_EQ(form.FShotsLeft, 0);
    EXPECT_EQ(form.FShotsFired, 0) << "no shot from an empty magazine";
    EXPECT_TRUE(SoundsSince(mark).empty());
    form.GKScreen.MouseButton = 2; // the next press replaces the latched one
    form.AimAndShoot();
    EXPECT_EQ(form.FShotsLeft, 8);
    EXPECT_EQ(form.GKScreen.MouseButton, 0);
    EXPECT_EQ(SoundsSince(mark), std::vector<int>{0});
}

TEST_F(Aiming, ARightPressWithShotsLeftStaysLatchedUntilALeftPress) {
    form.FShotsLeft = 3;
    form.GKScreen.MouseButton = 2;
    form.AimAndShoot();
    form.AimAndShoot();
    EXPECT_EQ(form.GKScreen.MouseButton, 2);
    EXPECT_EQ(form.FShotsLeft, 3);
    form.GKScreen.MouseButton = 1;
    form.AimAndShoot();
    EXPECT_EQ(form.FShotsLeft, 2);
    EXPECT_EQ(form.GKScreen.MouseButton, 0);
}

TEST_F(Aiming, AHitZandrelScoresCriesAndStartsItsHitAnimation) {
    struct Case {
        int32_t animation, kind, layer, hitAnimation, points;
    };
    const Case cases[] = {
        {anim::GrossRechts, fkGross, 4, 56, 5},
        {anim::GrossLinks, fkGross, 4, 55, 5},
        {anim::MittelLinks, fkMittel, 3, 59, 10},
        {anim::MittelRechts, fkMittel, 3, 60, 10},
        {anim::KleinLinks, fkKlein, 2, 57, 15},
        {anim::KleinRechts, fkKlein, 2, 58, 15},
        {anim::GanzKleinLinks, fkGanzKlein, 1, 61, 25},
        {anim::GanzKleinRechts, fkGanzKlein, 1, 62, 25},
    };
    for (const Case& c : cases) {
        SetUp();
        TGKSprite& zandrel = Place(c.kind, c.animation, c.layer, 200, 150);
        const int32_t width = zandrel.Width;
        const auto at = FindPixel({&zandrel});
        ASSERT_TRUE(at) << c.animation;
        const size_t mark = world.backend.soundsPlayed().size();
        FireAt(*at);
        EXPECT_EQ(form.FScore, c.points) << c.animation;
        EXPECT_EQ(zandrel.Kind, fkSinking);
        EXPECT_EQ(zandrel.Animation, c.hitAnimation);
        EXPECT_EQ(zandrel.Frame, 0);
        const std::vector<int> sounds = SoundsSince(mark);
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0], 8);
        EXPECT_GE(sounds[1], 1);
        EXPECT_LE(sounds[1], 5);
        // The label is centred on the swimming frame, 10 pixels assumed per character.
        const auto labels = Labels();
        const std::string digits = std::to_string(c.points);
        ASSERT_EQ(labels.size(), digits.size());
        int32_t x = 200 + width / 2 - static_cast<int32_t>(digits.size()) * 10 / 2;
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(labels[i]->Animation, anim::FirstDigit + (digits[i] - '0'));
            EXPECT_EQ(labels[i]->Layer, c.layer);
            EXPECT_EQ(labels[i]->GetX(), x);
            EXPECT_EQ(labels[i]->GetY(), 150 + (28 - labels[i]->Height) / 2);
            x += labels[i]->Width;
        }
    }
}

TEST_F(Aiming, AShotOnATransparentPixelMisses) {
    TGKSprite& zandrel = Place(fkGross, anim::GrossRechts, 4, 200, 150);
    const auto at = FindPixel({&zandrel}, false);
    ASSERT_TRUE(at);
    FireAt(*at);
    EXPECT_EQ(form.FShotsLeft, 7); // the shot is spent
    EXPECT_EQ(form.FShotsFired, 1);
    EXPECT_EQ(form.FHits, 0);
    EXPECT_EQ(zandrel.Kind, fkGross);
    EXPECT_EQ(form.FScore, 0);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(Aiming, TheEarliestHittableFigureUnderThePointTakesTheShot) {
    // A sinking zandrel created first is pushed up by its layer; a bubble created first lets
    // the shot through to the swimmer behind it.
    struct Case {
        const char* what;
        int32_t frontKind, frontAnimation;
        bool swimmerHit;
    };
    const Case cases[] = {
        {"sinking in front", fkSinking, 55, false},
        {"bubble in front", fkBubble, anim::Bubble1 + 7, true},
        {"hit submarine in front", fkUBootSinking, anim::UBoot, true},
    };
    for (const Case& c : cases) {
        SetUp();
        TGKSprite& front = Place(c.frontKind, c.frontAnimation, 4, 200, 150);
        TGKSprite& swimmer = Place(fkGross, anim::GrossLinks, 4, 200, 150);
        const auto at = FindPixel({&front, &swimmer});
        ASSERT_TRUE(at) << c.what;
        FireAt(*at);
        EXPECT_EQ(swimmer.Kind, c.swimmerHit ? fkSinking : fkGross) << c.what;
        EXPECT_EQ(form.FScore, c.swimmerHit ? 5 : 0) << c.what;
        EXPECT_EQ(form.FShotsFired, 1) << c.what;
        EXPECT_EQ(form.FHits, c.swimmerHit ? 1 : 0) << c.what << ": a shot that scores hits";
        EXPECT_EQ(front.Kind, c.frontKind) << c.what;
        EXPECT_EQ(front.GetY(), c.swimmerHit ? 150 : 146) << c.what;
    }
}

TEST_F(Aiming, HittingTheSubmarineCosts25AndLabelsItMinus25) {
    TGKSprite& submarine = Place(fkUBoot, anim::UBoot, 2, 250, 100);
    const auto at = FindPixel({&submarine});
    ASSERT_TRUE(at);
    const size_t mark = world.backend.soundsPlayed().size();
    FireAt(*at);
    EXPECT_EQ(form.FScore, -25);
    EXPECT_EQ(submarine.Kind, fkUBootSinking);
    EXPECT_EQ(submarine.Animation, anim::UBoot);
    EXPECT_EQ(SoundsSince(mark), std::vector<int>{8}); // no cry
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->Animation, anim::Minus);
    EXPECT_EQ(labels[1]->Animation, anim::FirstDigit + 2);
    EXPECT_EQ(labels[2]->Animation, anim::FirstDigit + 5);
    EXPECT_EQ(labels[0]->GetX(), 250 + submarine.Width / 2 - 15);
    for (const TGKSprite* label : labels) EXPECT_EQ(label->Layer, 2);

    EXPECT_EQ(form.FHits, 1) << "the submarine's hit counts, though it costs";

    FireAt(*at); // a sinking submarine no longer stops a shot
    EXPECT_EQ(form.FScore, -25);
    EXPECT_EQ(form.FShotsFired, 2);
    EXPECT_EQ(form.FHits, 1);
    EXPECT_EQ(Labels().size(), 3u);
}
