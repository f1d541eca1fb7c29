// Game controllers in the real backend, with SDL's virtual joystick standing for a pad under
// the dummy video driver: plugged in while the backend runs, its buttons held as keys and
// pressed as events, its stick steering the pointer, and unplugging reported.
#include "engine/PadInput.h"
#include "platform/SdlBackend.h"
#include "platform/desktop/DesktopHost.h"
#include "support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace platform;

namespace {

// A standard pad that exists only in software.
class VirtualPad {
  public:
    VirtualPad() {
        FJoystick = testing_support::AttachVirtualPad("virtual pad");
        // Triggers rest at their axis' lowest value.
        setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }
    ~VirtualPad() { unplug(); }
    bool plugged() const { return FJoystick != nullptr; }
    void setButton(int button, bool down) {
        SDL_JoystickSetVirtualButton(FJoystick, button, down ? 1 : 0);
    }
    void setAxis(int axis, int value) {
        SDL_JoystickSetVirtualAxis(FJoystick, axis, static_cast<Sint16>(value));
    }
    void unplug() {
        if (!FJoystick) return;
        testing_support::DetachVirtualPad(FJoystick);
        FJoystick = nullptr;
    }

  private:
    SDL_Joystick* FJoystick = nullptr;
};

std::vector<Event> Events(SdlBackend& backend) {
    std::vector<Event> events;
    for (Event e; backend.pollEvent(e);) events.push_back(e);
    return events;
}

bool Has(const std::vector<Event>& events, Event::Type type, int character = 0) {
    for (const Event& e : events)
        if (e.type == type && e.character == character) return true;
    return false;
}

} // namespace

TEST(SdlPads, APadPluggedInWhileRunningPlaysAndItsUnpluggingIsReported) {
    DesktopHost host;
    SdlBackend backend(host, {});
    Events(backend);
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    Events(backend); // the pad is opened as it arrives

    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    std::vector<Event> events = Events(backend);
    EXPECT_TRUE(Has(events, Event::Type::KeyDown, vk::PadA));
    EXPECT_TRUE(backend.isKeyDown(vk::PadA));
    EXPECT_FALSE(backend.isKeyDown(32)) << "A holds A alone: what it does is the controls'";
    pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
    events = Events(backend);
    EXPECT_TRUE(Has(events, Event::Type::KeyDown, vk::PadStart));
    EXPECT_FALSE(backend.isKeyDown(32));

    // A trigger pulled is pressed once, however long it is held.
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    events = Events(backend);
    EXPECT_TRUE(Has(events, Event::Type::KeyDown, vk::PadRightTrigger));
    EXPECT_FALSE(Has(Events(backend), Event::Type::KeyDown, vk::PadRightTrigger));

    // The stick steers the pointer to the right, and far pushed holds its direction's key.
    const TPoint before = backend.pointer();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    Events(backend);
    SDL_Delay(40);
    const TPoint after = backend.pointer();
    EXPECT_GT(after.X, before.X);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_TRUE(backend.isKeyDown(vk::PadStickRight));

    // The D-pad aims as the arrow keys do, as long as the controls say so.
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Events(backend);
    backend.pointer();
    SDL_Delay(40);
    const TPoint steered = backend.pointer();
    EXPECT_GT(steered.Y, after.Y);
    engine::Controls noPadAim = engine::DefaultControls();
    noPadAim[engine::Action::AimDown].inputs[engine::kPadSlot] = 0;
    backend.setControls(noPadAim);
    SDL_Delay(40);
    EXPECT_EQ(backend.pointer().Y, steered.Y);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

    pad.unplug();
    events = Events(backend);
    EXPECT_TRUE(Has(events, Event::Type::PadRemoved));
    EXPECT_FALSE(backend.isKeyDown(vk::PadStart)) << "an unplugged pad holds nothing";
}
