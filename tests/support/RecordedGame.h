#pragma once
// A whole game on the headless backend with every round recorded as the real game records
// it, played by a script that decides frame by frame from what is shown: it glides the pointer
// to a zandrel, fires, reloads an empty magazine, and can pause or end the round with F12. What
// the player saw and heard in each round is kept, to compare replays with.
#include "engine/HeadlessBackend.h"
#include "recording/RecordingBackend.h"
#include "recording/RoundRecorder.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"
#include "support/GameFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RoundPlan {
    int shots = 40;            // shots to fire, spread over the round
    int endWithF12AtFrame = 0; // 0: the clock ends the round
    int pauseAtFrame = 0;      // P pressed at this frame of play, and again a while later
    int loseFocusAtFrame = 0;  // the window loses its focus here and gets it back later
    bool withPad = false;      // fire with a controller's A and reload with X, not the mouse
    int unplugAtFrame = 0;     // the controller is unplugged here, and Start pressed later
    int pauseMs = 0;           // how long each of those pauses lasts; 0: a few seconds
    bool daily = false;        // today's round (D on the second title picture), not Space
    // Fire, reload and end the round by these keys' presses (for a game with the player's own
    // controls), not with the mouse or F12; 0 for the usual.
    int fireKey = 0, reloadKey = 0, endKey = 0;
    // The controls page's options for the round; with holdToFire the left button is held for
    // half a second at each shot, and never clicked.
    bool holdToFire = false, autoReload = false;
};

struct PlayedRound {
    std::string recordingPath;
    std::vector<uint64_t>
        frameStates;         // a hash of each frame's state, as recording::RoundDigest sees it
    std::vector<int> sounds; // the sounds played, in order
    int32_t score = 0;
};

class RecordedGame {
  public:
    // With a jitter seed the clock is read up to 3 ms late now and then, as on a busy machine.
    // With controls, the game has them as the player's and the real game's control mapping
    // (engine/ControlMapping.h) between the machine and the recorder, and the machine reports
    // every key pressed, as the SDL backend does.
    RecordedGame(uint32_t seed, const std::string& name, uint32_t clockJitterSeed = 0,
                 const std::optional<engine::Controls>& controls = std::nullopt);
    ~RecordedGame();

    // Plays from the title pictures through name entry (the first time) and one round to the
    // high score table and back to the title.
    PlayedRound playRound(const RoundPlan& plan);

    TempDir folder;
    engine::HeadlessBackend headless;
    std::unique_ptr<engine::Backend> jitter;  // between the headless backend and the recorder
    std::unique_ptr<engine::Backend> mapping; // and the player's controls, above the jitter
    std::unique_ptr<recording::RecordingBackend> recorder;
    std::unique_ptr<TApplication> application;
    std::unique_ptr<TAAForm> form;
    std::unique_ptr<recording::RoundRecorder> rounds;

  private:
    std::string FName;
    bool FNamed = false;
};

// The hash of one frame's state.
uint64_t FrameState(const TAAForm& form, double now);

} // namespace testing_support
