// A round played with a game controller or the keyboard alone: the presses that stand for the
// mouse's buttons, P and Escape, a controller unplugged, and the vibration on a hit.
#include "game/AnimationCatalogue.h"
#include "game/Magazine.h"
#include "shell/SettingsFile.h"
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

using namespace testing_support;
using engine::Event;

namespace {

Event KeyDown(int virtualKey) {
    Event e;
    e.type = Event::Type::KeyDown;
    e.character = static_cast<uint8_t>(virtualKey);
    return e;
}

Event PadRemoved() {
    Event e;
    e.type = Event::Type::PadRemoved;
    return e;
}

class PadControls : public ::testing::Test {
  protected:
    void SetUp() override {
        form.StartRound();
        form.FPhase = phPlaying;
        form.FRoundStart = -1.0;
        for (int i = 0; i < 10; ++i) world.step();
    }
    void Press(int virtualKey) {
        world.backend.send(KeyDown(virtualKey));
        world.step();
        world.step();
    }

    GameWorld world{true, 7};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(PadControls, FireAndReloadKeysAndButtonsActAsTheMouseButtons) {
    for (int fire : {vk::PadA, vk::PadRightTrigger, vk::Control, vk::Return}) {
        const int32_t before = form.FShotsLeft;
        Press(fire);
        EXPECT_EQ(form.FShotsLeft, before - 1) << fire;
    }
    for (int reload : {vk::PadX, vk::PadLeftTrigger, vk::R}) {
        while (form.FShotsLeft > 0) Press(vk::PadA);
        Press(reload);
        EXPECT_EQ(form.FShotsLeft, kMagazineSize) << reload;
    }
    // Buttons that stand for nothing in a round change nothing.
    const int32_t before = form.FShotsLeft;
    for (int other : {vk::PadB, vk::PadUp, vk::PadStickLeft}) Press(other);
    EXPECT_EQ(form.FShotsLeft, before);
    EXPECT_EQ(form.FPhase, phPlaying);
}

TEST_F(PadControls, PressesStillQueuedAsTheRoundOpensDoNothing) {
    // Enter that ended name entry, A or Start that ended the picker: queued, then the round
    // opens.
    form.StartRound();
    form.FPhase = phPlaying;
    form.FRoundStart = -1.0;
    for (int key : {vk::Return, vk::PadA, vk::PadStart, vk::PadBack})
        world.backend.send(KeyDown(key));
    for (int i = 0; i < 5; ++i) world.step();
    EXPECT_EQ(form.FShotsLeft, kMagazineSize);
    EXPECT_FALSE(form.RoundPaused());
    EXPECT_EQ(form.FPhase, phPlaying);
}

TEST_F(PadControls, StartPausesAndGoesOnAsPDoesAndBackEndsTheRound) {
    Press(vk::PadStart);
    EXPECT_TRUE(form.RoundPaused());
    Press(vk::PadStart);
    EXPECT_FALSE(form.RoundPaused());
    world.backend.send(KeyDown(vk::PadBack));
    world.step(); // the next step would run the title pictures
    EXPECT_EQ(form.FPhase, phTitle) << "abandoned like Escape: back to the title, no table";
}

TEST_F(PadControls, AControllerUnpluggedPausesTheRoundUntilStartOrP) {
    world.backend.send(PadRemoved());
    world.step();
    EXPECT_TRUE(form.RoundPaused());
    // The window's focus coming and going does not end this pause.
    world.backend.changeFocus(false);
    world.backend.changeFocus(true);
    for (int i = 0; i < 3; ++i) world.step();
    EXPECT_TRUE(form.RoundPaused());
    Press(vk::PadStart);
    EXPECT_FALSE(form.RoundPaused());

    world.backend.send(PadRemoved());
    world.step();
    world.backend.type('p');
    world.step();
    EXPECT_FALSE(form.RoundPaused());
}

TEST_F(PadControls, AHitVibratesTheControllersUnlessTheSettingsSayNo) {
    StartEmptyRound(form);
    auto& zandrel =
        static_cast<TGKSimpleSprite&>(PlaceFigure(form, fkGross, anim::GrossRechts, 4, 200, 150));
    form.ScoreHit(&zandrel);
    EXPECT_EQ(world.backend.vibrations().size(), 1u);

    EXPECT_TRUE(ParseSettings("[Zandrel]\nName=Ada\n", "").rumble);
    EXPECT_TRUE(ParseSettings("[Input]\nRumble=1\n", "").rumble);
    EXPECT_FALSE(ParseSettings("[Input]\r\nRumble=0\r\n", "").rumble);
    WriteText(world.folder.path() / "Zandrel.ini", "[Zandrel]\nName=Ada\n[Input]\nRumble=0\n");
    form.LoadSettings();
    form.ScoreHit(&zandrel);
    EXPECT_EQ(world.backend.vibrations().size(), 1u);
}

TEST_F(PadControls, TheStickScrollsAtTheEdgeAsThePointerDoesAndHandsOverToTheMouse) {
    StartEmptyRound(form);
    form.FRoundStart = -1.0;
    world.backend.movePointer(600, 200);
    world.step();
    ASSERT_EQ(form.FView.Left, 0);

    // Full right: the pointer reaches the last column within half a second, and from then on
    // the view scrolls 20 pixels a frame, as with the mouse resting there.
    world.backend.steer({1, 0});
    for (int i = 0; i < 30; ++i) world.step();
    EXPECT_EQ(form.System.GetCursorPos(), (TPoint{639, 200}));
    const int32_t left = form.FView.Left;
    EXPECT_GT(left, 0);
    world.step();
    EXPECT_EQ(form.FView.Left, left + 20);

    // Released, the mouse takes over from there: 30 pixels left ends the scrolling.
    world.backend.steer({});
    world.step();
    world.backend.movePointer(609, 200);
    world.step();
    EXPECT_EQ(form.System.GetCursorPos(), (TPoint{609, 200}));
    const int32_t stopped = form.FView.Left;
    world.step();
    EXPECT_EQ(form.FView.Left, stopped);

    // Slightly pushed, the stick moves the crosshair only a pixel or two in a second.
    world.backend.steer({-0.2, 0});
    for (int i = 0; i < 60; ++i) world.step();
    world.backend.steer({});
    const TPoint fine = form.System.GetCursorPos();
    EXPECT_LT(fine.X, 609);
    EXPECT_GE(fine.X, 600);
}
