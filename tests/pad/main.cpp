// The real game in its real window, played with a game controller that exists only in
// software: SDL's virtual joystick, which SDL's game controller layer takes for a standard pad.
// Everything else is the game as `zandrel` runs it (the recording of every round included);
// the controller is driven by commands on standard input, one a line, so that a script can play
// with it as a player would and look at the screen meanwhile (tests/smoke/pad_cycle.sh):
//   plug / unplug              attach or detach the controller
//   hold BUTTON MS             hold a button for MS milliseconds: a b x y back start up down
//                              left right (the D-pad), lt rt (the triggers, pulled all the way)
//   stick X Y MS               push the left stick to X, Y (-1 ... 1) for MS milliseconds
//   where                      print the pointer's last place as the game read it:
//                              "pointer X Y" on standard output
#include "engine/AtomicFile.h"
#include "engine/ControlMapping.h"
#include "engine/ForwardingBackend.h"
#include "highscore/HighScore.h"
#include "platform/FilesFolder.h"
#include "platform/PreferredLanguages.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlBackend.h"
#include "platform/desktop/DesktopHost.h"
#include "recording/RecordingBackend.h"
#include "recording/RoundRecorder.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"
#include "support/VirtualPad.h"

#include <SDL.h>

#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Controls by name: a button, or a trigger's axis.
struct Control {
    bool axis;
    int index;
};
const std::map<std::string, Control> kControls = {
    {"a", {false, SDL_CONTROLLER_BUTTON_A}},
    {"b", {false, SDL_CONTROLLER_BUTTON_B}},
    {"x", {false, SDL_CONTROLLER_BUTTON_X}},
    {"y", {false, SDL_CONTROLLER_BUTTON_Y}},
    {"back", {false, SDL_CONTROLLER_BUTTON_BACK}},
    {"start", {false, SDL_CONTROLLER_BUTTON_START}},
    {"up", {false, SDL_CONTROLLER_BUTTON_DPAD_UP}},
    {"down", {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
    {"left", {false, SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
    {"right", {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
    {"lt", {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT}},
    {"rt", {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}},
};

// Commands from standard input, read on a thread of their own and carried out on the game's.
class CommandQueue {
  public:
    CommandQueue() {
        std::thread([this] {
            for (std::string line; std::getline(std::cin, line);) {
                std::lock_guard lock(FMutex);
                FLines.push_back(line);
            }
        }).detach();
    }
    bool take(std::string& line) {
        std::lock_guard lock(FMutex);
        if (FLines.empty()) return false;
        line = FLines.front();
        FLines.pop_front();
        return true;
    }

  private:
    std::mutex FMutex;
    std::deque<std::string> FLines;
};

// The machine with the virtual controller beside it: before the game pumps events, the
// controller's state is set as the commands say, so SDL reports it like a real pad's.
class VirtualPadMachine : public engine::ForwardingBackend {
  public:
    explicit VirtualPadMachine(platform::SdlBackend& inner) : ForwardingBackend(inner) {}
    ~VirtualPadMachine() override { unplug(); }

    void present(const uint8_t* p, int pitch, const TPalette& palette) override {
        drive();
        FInner.present(p, pitch, palette);
    }
    void pumpEvents() override {
        drive();
        FInner.pumpEvents();
    }
    bool pollEvent(engine::Event& event) override {
        drive();
        return FInner.pollEvent(event);
    }
    TPoint pointer() override { return FPointer = FInner.pointer(); }
    void sleepMs(uint32_t ms) override {
        drive();
        FInner.sleepMs(ms);
    }
    void vibrate(uint32_t ms) override {
        ++FVibrations;
        FInner.vibrate(ms);
    }
    int vibrations() const { return FVibrations; }

  private:
    struct Release {
        uint32_t atMs;
        Control control;
    };

    void drive() {
        const uint32_t now = SDL_GetTicks();
        for (auto it = FReleases.begin(); it != FReleases.end();) {
            if (static_cast<int32_t>(now - it->atMs) < 0) {
                ++it;
                continue;
            }
            set(it->control, Rest(it->control));
            it = FReleases.erase(it);
        }
        for (std::string line; FCommands.take(line);) run(line, now);
    }

    void run(const std::string& line, uint32_t now) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "plug") plug();
        if (verb == "unplug") unplug();
        if (verb == "where") {
            std::printf("pointer %d %d\n", FPointer.X, FPointer.Y);
            std::fflush(stdout);
        }
        if (verb == "hold") {
            std::string name;
            uint32_t ms = 0;
            words >> name >> ms;
            const auto found = kControls.find(name);
            if (found == kControls.end())
                return (void)std::fprintf(stderr, "unknown: %s\n", line.c_str());
            set(found->second, 1);
            FReleases.push_back({now + ms, found->second});
        }
        if (verb == "stick") {
            double x = 0, y = 0;
            uint32_t ms = 0;
            words >> x >> y >> ms;
            set({true, SDL_CONTROLLER_AXIS_LEFTX}, x);
            set({true, SDL_CONTROLLER_AXIS_LEFTY}, y);
            FReleases.push_back({now + ms, {true, SDL_CONTROLLER_AXIS_LEFTX}});
            FReleases.push_back({now + ms, {true, SDL_CONTROLLER_AXIS_LEFTY}});
        }
    }

    // A trigger rests at its axis' lowest value: SDL's mapping spreads the whole axis over
    // the trigger's travel, as it does for a real pad's.
    static double Rest(Control control) {
        const bool trigger = control.axis && (control.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                              control.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        return trigger ? -1.0 : 0.0;
    }

    void set(Control control, double value) {
        if (!FJoystick) return;
        if (control.axis)
            SDL_JoystickSetVirtualAxis(FJoystick, control.index,
                                       static_cast<Sint16>(value < 0
                                                               ? -value * SDL_JOYSTICK_AXIS_MIN
                                                               : value * SDL_JOYSTICK_AXIS_MAX));
        else
            SDL_JoystickSetVirtualButton(FJoystick, control.index, value != 0 ? 1 : 0);
    }

    void plug() {
        if (FJoystick) return;
        FJoystick = testing_support::AttachVirtualPad("Zandrel virtual pad");
        if (!FJoystick) return (void)std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
        for (const auto& [name, control] : kControls) set(control, Rest(control));
        bool controller = false;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(FJoystick))
                controller = SDL_IsGameController(i);
        std::fprintf(stderr, "plugged: %s, a game controller: %s\n", SDL_JoystickName(FJoystick),
                     controller ? "yes" : "no");
    }

    void unplug() {
        if (!FJoystick) return;
        testing_support::DetachVirtualPad(FJoystick);
        FJoystick = nullptr;
        FReleases.clear();
    }

    CommandQueue FCommands;
    SDL_Joystick* FJoystick = nullptr;
    std::deque<Release> FReleases;
    int FVibrations = 0;
    TPoint FPointer{};
};

} // namespace

int main() {
    try {
        platform::DesktopHost host;
        const engine::ReplacedFilesReport filesKept(host);
        const std::string programFolder = platform::ProgramFolder();
        platform::SdlBackend machine(host, {});
        VirtualPadMachine withPad(machine);
        const std::string filesFolder =
            platform::FindFilesFolder(host, programFolder, {kSettingsFileName, kHighScoreFileName});
        engine::ControlMapping controls(withPad);
        recording::RecordingBackend recorder(controls);
        TApplication application(recorder);
        application.Title = "Zandrel";
        application.PreferredLanguages = platform::PreferredLanguages();
        TAAForm form(application, programFolder, filesFolder);
        recording::RoundRecorder rounds(form, recorder);
        form.Run();
        std::printf("vibrations: %d\n", withPad.vibrations());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
        return 1;
    }
    return 0;
}
