#include "engine/ControlMapping.h"

#include "engine/VirtualKeys.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

namespace {

int InputOf(MouseButtonCode button) {
    switch (button) {
    case MouseButtonCode::Left: return vk::LeftButton;
    case MouseButtonCode::Right: return vk::RightButton;
    case MouseButtonCode::Other: return vk::MiddleButton;
    }
    return 0;
}

Event Click(MouseButtonCode button) {
    Event e;
    e.type = Event::Type::MouseDown;
    e.button = button;
    return e;
}

Event Typed(uint8_t character) {
    Event e;
    e.type = Event::Type::Character;
    e.character = character;
    return e;
}

bool IsKeyDownOf(const Event& event, std::initializer_list<int> keys) {
    return event.type == Event::Type::KeyDown &&
           std::find(keys.begin(), keys.end(), event.character) != keys.end();
}

// The press the round takes for an action: the player's own where it is one the game takes as
// that action (and replays from older recordings), the action's usual one otherwise; nothing
// for the actions the round asks for as held keys or steers with.
std::optional<Event> RoundPress(Action action, const Event& press) {
    const bool click = press.type == Event::Type::MouseDown;
    switch (action) {
    case Action::Fire:
        if ((click && press.button == MouseButtonCode::Left) ||
            IsKeyDownOf(press, {vk::Control, vk::Return, vk::PadA, vk::PadRightTrigger}))
            return press;
        return Click(MouseButtonCode::Left);
    case Action::Reload:
        if ((click && press.button == MouseButtonCode::Right) ||
            IsKeyDownOf(press, {vk::R, vk::PadX, vk::PadLeftTrigger}))
            return press;
        return Click(MouseButtonCode::Right);
    case Action::Pause:
        if (IsKeyDownOf(press, {vk::PadStart})) return press;
        return Typed('p');
    case Action::Abandon:
        if (IsKeyDownOf(press, {vk::PadBack})) return press;
        return Typed(27);
    default: return std::nullopt;
    }
}

} // namespace

void ControlMapping::setControls(const Controls& controls) {
    FControls = controls;
    FInner.setControls(controls);
}

bool ControlMapping::pollEvent(Event& event) {
    if (!FInRound) return FInner.pollEvent(event);
    Event got;
    while (FInner.pollEvent(got)) {
        int input = 0;
        if (got.type == Event::Type::KeyDown) input = got.character;
        if (got.type == Event::Type::MouseDown) input = InputOf(got.button);
        // Every key press comes as a key press too; what it typed is none of the round's.
        if (got.type == Event::Type::Character) continue;
        if (input == 0) {
            event = got;
            return true;
        }
        const std::optional<Action> action = RoundActionOf(FControls, input);
        if (!action) continue;
        if (const std::optional<Event> press = RoundPress(*action, got)) {
            event = *press;
            return true;
        }
    }
    return false;
}

bool ControlMapping::held(Action action) {
    for (const int input : InputsOf(FControls, action))
        if (FInner.isKeyDown(input)) return true;
    return false;
}

bool ControlMapping::isKeyDown(int virtualKey) {
    if (!FInRound) return FInner.isKeyDown(virtualKey);
    if (virtualKey == vk::F12) return held(Action::EndRound);
    if (virtualKey == vk::LeftButton) return held(Action::Fire);
    return FInner.isKeyDown(virtualKey);
}

} // namespace engine
