/*
 * Runs the engine on a virtual clock that present and sleepMs move forward instead of waiting.
 * Scripted actions sit in FScript under their time, and applyDue runs those that have come due,
 * after each clock step and before keys, events or the pointer are read. The actions change the
 * held keys and the pointer or queue events for pollEvent. Frames, palettes, sound starts and
 * volume levels are kept as records.
 */
#include "engine/HeadlessBackend.h"

#include "engine/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {
// 1 January 2026 as a date-time in days, so that "now" looks like a real date.
constexpr double kEpochDays = 46023.0;
constexpr double kMsPerDay = 86400000.0;
} // namespace

HeadlessBackend::HeadlessBackend() {
    // With a blank frame stored from the start, FFrames has a last entry even before the first
    // present.
    PresentedFrame blank;
    blank.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    FFrames.push_back(std::move(blank));
}

void HeadlessBackend::schedule(double timeMs, std::function<void()> action) {
    FScript.emplace(timeMs, std::move(action));
    applyDue();
}

void HeadlessBackend::keyDownAt(double t, int key) {
    schedule(t, [this, key] { setKey(key, true); });
}
void HeadlessBackend::keyUpAt(double t, int key) {
    schedule(t, [this, key] { setKey(key, false); });
}
// A clock step over both times runs press and release together: with t = 10, holdMs = 10 and a
// sleep from 0 to 50, isKeyDown afterwards finds the key up, though its press was recorded.
void HeadlessBackend::holdKeyAt(double t, int key, double holdMs) {
    keyDownAt(t, key);
    keyUpAt(t + holdMs, key);
}
void HeadlessBackend::typeAt(double t, uint8_t c) {
    schedule(t, [this, c] { type(c); });
}
void HeadlessBackend::typeTextAt(double t, const std::string& text) {
    for (char c : text) typeAt(t, static_cast<uint8_t>(c));
}
void HeadlessBackend::movePointerAt(double t, int x, int y) {
    schedule(t, [this, x, y] { movePointer(x, y); });
}
void HeadlessBackend::clickAt(double t, MouseButtonCode b) {
    schedule(t, [this, b] { click(b); });
}
void HeadlessBackend::quitAt(double t) {
    schedule(t, [this] { requestQuit(); });
}
void HeadlessBackend::focusLostAt(double t) {
    schedule(t, [this] { changeFocus(false); });
}
void HeadlessBackend::focusGainedAt(double t) {
    schedule(t, [this] { changeFocus(true); });
}

void HeadlessBackend::sendAt(double t, const Event& e) {
    schedule(t, [this, e] { send(e); });
}

void HeadlessBackend::setKey(int key, bool down) {
    if (down) {
        // A key that is already down gives no second press: there is no auto-repeat until it has
        // been released.
        if (!FKeysDown.insert(key).second) return;
        const bool altHeld = FKeysDown.count(vk::Alt) != 0;
        FKeyPresses.push_back({key, altHeld});
        if (!reportsKeyPresses || vk::IsDisplayModeKey(key, altHeld)) return;
        if (vk::IsMouseButton(key)) {
            click(key == vk::LeftButton    ? MouseButtonCode::Left
                  : key == vk::RightButton ? MouseButtonCode::Right
                                           : MouseButtonCode::Other);
        } else {
            Event e;
            e.type = Event::Type::KeyDown;
            e.character = static_cast<uint8_t>(key);
            FEvents.push_back(e);
        }
    } else {
        FKeysDown.erase(key);
    }
}

void HeadlessBackend::changeFocus(bool gained) {
    Event e;
    e.type = gained ? Event::Type::FocusGained : Event::Type::FocusLost;
    FEvents.push_back(e);
}

void HeadlessBackend::takeDisplayModeKeys() {
    const auto taken = std::erase_if(FKeyPresses, [](const KeyPress& press) {
        return vk::IsDisplayModeKey(press.virtualKey, press.altHeld);
    });
    // Two presses taken together restore the mode but count as two toggles. Their removal above
    // keeps a later pump from counting them again.
    for (size_t i = 0; i < taken; ++i) {
        FDisplayMode.fullscreen = !FDisplayMode.fullscreen;
        ++FDisplayModeToggles;
    }
}

void HeadlessBackend::type(uint8_t c) {
    Event e;
    e.type = Event::Type::Character;
    e.character = c;
    FEvents.push_back(e);
}

void HeadlessBackend::movePointer(int x, int y) {
    FPointer = {std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

void HeadlessBackend::click(MouseButtonCode b) {
    Event e;
    e.type = Event::Type::MouseDown;
    e.button = b;
    FEvents.push_back(e);
}

void HeadlessBackend::wheel(int steps) {
    Event e;
    e.type = Event::Type::Wheel;
    e.wheelSteps = steps;
    FEvents.push_back(e);
}

void HeadlessBackend::requestQuit() {
    FQuit = true;
    Event e;
    e.type = Event::Type::Quit;
    FEvents.push_back(e);
}

void HeadlessBackend::applyDue() {
    while (!FScript.empty() && FScript.begin()->first <= virtualMs()) {
        // Taken out of the script before it runs, because an action may itself call schedule,
        // which comes back into this loop.
        auto action = std::move(FScript.begin()->second);
        FScript.erase(FScript.begin());
        action();
    }
}

void HeadlessBackend::advance(uint64_t units) {
    FNowUnits += units;
    applyDue();
}

void HeadlessBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    PresentedFrame frame;
    if (FFrames.size() >= kKeptFrames) {
        frame = std::move(FFrames.front()); // reuse the oldest buffer
        FFrames.pop_front();
    }
    frame.number = ++FPresentCount;
    frame.pixels.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    // Goes row by row to drop the padding of pitch. With keepsPixels off nothing is copied, and a
    // reused buffer still holds its older picture.
    for (int y = 0; keepsPixels && y < kScreenHeight; ++y)
        std::copy_n(pixels + static_cast<ptrdiff_t>(y) * pitch, kScreenWidth,
                    frame.pixels.begin() + static_cast<ptrdiff_t>(y) * kScreenWidth);
    frame.palette = palette;
    // The clock moves before the frame is stamped and stored, so timeMs is the end of its slot,
    // and input due by then is applied before onPresent runs.
    advance(kUnitsPerFrame);
    frame.timeMs = virtualMs();
    FFrames.push_back(std::move(frame));
    if (FPalettes.size() >= kKeptPalettes) FPalettes.pop_front();
    FPalettes.push_back(palette);
    if (onPresent) onPresent(FFrames.back());
}

void HeadlessBackend::pumpEvents() {
    applyDue();
    takeDisplayModeKeys();
}

bool HeadlessBackend::pollEvent(Event& event) {
    pumpEvents();
    // The pump has just taken out the display mode keys; the other presses are dropped here, even
    // when no event is waiting.
    FKeyPresses.clear();
    if (FEvents.empty()) return false;
    event = FEvents.front();
    FEvents.pop_front();
    return true;
}

bool HeadlessBackend::isKeyDown(int key) {
    applyDue();
    if (vk::IsDisplayModeKey(key, FKeysDown.count(vk::Alt) != 0)) return false;
    return FKeysDown.count(key) != 0;
}

TPoint HeadlessBackend::pointer() {
    applyDue();
    FSteering.mouseAt(FPointer);
    const uint64_t nowMs = FNowUnits / kUnitsPerMs;
    const Deflection stick = StickBeyondDeadZone(FStick, FControls.deadZonePercent / 100.0);
    if (IsSteering(stick)) {
        FSteering.steer(stick, static_cast<uint32_t>(nowMs - FLastSteeredMs));
    } else if (FSteering.mouseBehind()) {
        FPointer = FSteering.pointer();
        FSteering.mouseMovedTo(FPointer);
    }
    // Renewed with the stick at rest too, so a push after a pause steers for the time since the
    // last call and not for the whole pause.
    FLastSteeredMs = nowMs;
    return FSteering.pointer();
}

uint32_t HeadlessBackend::tickMs() {
    // Whole milliseconds cut to 32 bits: the count wraps to 0 after 2^32 ms, about 49.7 days of
    // virtual time.
    return static_cast<uint32_t>(FNowUnits / kUnitsPerMs);
}

double HeadlessBackend::now() {
    return kEpochDays + virtualMs() / kMsPerDay;
}

void HeadlessBackend::sleepMs(uint32_t ms) {
    FSleptMs += ms;
    // The whole span passes in one step, so actions due during the sleep run with the clock
    // already at its end.
    advance(uint64_t{ms} * kUnitsPerMs);
}

void HeadlessBackend::createSoundBuffers(const std::vector<SoundData>& sounds) {
    FSoundBuffers = sounds;
}

void HeadlessBackend::playFromStart(int index) {
    if (index < 0 || index >= static_cast<int>(FSoundBuffers.size())) return;
    FPlays.push_back({index, virtualMs()});
}

void HeadlessBackend::setVolume(int level) {
    FVolume = std::clamp(level, 0, kFullVolume);
    // Logged after clamping and on every call, even when the level has not changed.
    FVolumeLevels.push_back(FVolume);
}

void HeadlessBackend::setAimSpeed(int step) {
    FAimSpeed = step;
    FSteering.setAimSpeed(step);
}

} // namespace engine
