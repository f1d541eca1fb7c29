/*
 * Builds a game on a stack of backends and plays scripted rounds on it, noting what each frame
 * held. The game talks to the recorder, which passes calls down through the optional control
 * mapping and jittery clock to the headless backend. The player lives in the callback run at each
 * present: it reads the game's state and queues pointer moves, presses and events, while playRound
 * turns the message loop until the phase shows the round is done. Rounds can be played one after
 * another on the same game.
 */
#include "support/RecordedGame.h"

#include "engine/ControlMapping.h"
#include "engine/ForwardingBackend.h"
#include "engine/GKInput.h"
#include "recording/RoundReplay.h"
#include "support/Targets.h"

#include <cmath>
#include <random>

namespace testing_support {

namespace {

using engine::MouseButtonCode;

// Reads the clock a little late now and then, as a busy machine does.
class JitteryClock : public engine::ForwardingBackend {
  public:
    JitteryClock(engine::Backend& inner, uint32_t seed) : ForwardingBackend(inner), FRandom(seed) {}
    void present(const uint8_t* p, int pitch, const TPalette& palette) override {
        FInner.present(p, pitch, palette);
        // Drawn only after a present, so every reading until the next one is late by the same
        // amount. tickMs() drops the fraction (2.7 ms late adds 2), while now() counts in days and
        // keeps it.
        FLateMs = std::uniform_real_distribution<double>(0.0, 3.0)(FRandom);
    }
    uint32_t tickMs() override { return FInner.tickMs() + static_cast<uint32_t>(FLateMs); }
    double now() override { return FInner.now() + FLateMs / 86400000.0; }

  private:
    std::mt19937 FRandom;
    double FLateMs = 0;
};

// A controller's button pressed, as a backend reports it.
engine::Event PadPress(int padKey) {
    engine::Event pressed;
    pressed.type = engine::Event::Type::KeyDown;
    pressed.character = static_cast<uint8_t>(padKey);
    return pressed;
}

} // namespace

uint64_t FrameState(const TAAForm& form, double now) {
    // A fresh digest for each frame keeps the hash independent of earlier frames, so a comparison
    // can point to the very frame that differs.
    recording::RoundDigest digest;
    digest.frame(form, now);
    return digest.value();
}

RecordedGame::RecordedGame(uint32_t seed, const std::string& name, uint32_t clockJitterSeed,
                           const std::optional<engine::Controls>& controls)
    : FName(name) {
    // `machine` is the top of the stack so far; each optional layer wraps it and takes its place.
    engine::Backend* machine = &headless;
    if (clockJitterSeed) {
        jitter = std::make_unique<JitteryClock>(headless, clockJitterSeed);
        machine = jitter.get();
    }
    if (controls) {
        headless.reportsKeyPresses = true;
        mapping = std::make_unique<engine::ControlMapping>(*machine);
        machine = mapping.get();
    }
    // Above the other layers, so the recorder meets the same late clock and mapped controls as the
    // game.
    recorder = std::make_unique<recording::RecordingBackend>(*machine);
    application = std::make_unique<TApplication>(*recorder);
    form = std::make_unique<TAAForm>(*application, folder.programDir());
    form->RandomGenerator().Seed(seed);
    if (controls) {
        form->FControls = *controls;
        form->ApplyOptions();
    }
    rounds = std::make_unique<recording::RoundRecorder>(*form, *recorder);
    form->FormShow();
    form->GKScreen.Initialize();
}

RecordedGame::~RecordedGame() {
    // The round recorder refers to the form and must go before it. The remaining members follow in
    // reverse order of declaration, each layer before the one it wraps.
    rounds.reset();
    form.reset();
}

PlayedRound RecordedGame::playRound(const RoundPlan& plan) {
    PlayedRound played;
    const std::string writtenBefore = rounds->lastWritten();
    TAAForm& game = *form;
    size_t soundsBefore = headless.soundsPlayed().size(), soundsAtEnd = soundsBefore;

    // The title pictures and name entry: Space (or D) on the second picture, the name, Enter.
    const double start = headless.virtualMs();
    headless.holdKeyAt(start + 8500, plan.daily ? vk::D : vk::Space, 300);
    if (!FNamed) {
        double at = start + 11500;
        // The first letter falls at 11.6 s and the 19th at 13.4 s; a longer name would run into
        // Enter at 13.5 s.
        for (char c : FName) headless.typeAt(at += 100, static_cast<uint8_t>(c));
        FNamed = true;
    }
    headless.holdKeyAt(start + 13500, vk::Return, 300);

    game.FHoldToFire = plan.holdToFire;
    game.FAutoReload = plan.autoReload;
    int frameOfPlay = 0, fired = 0;
    TPoint pointer{320, 240}, goal{320, 240};
    headless.onPresent = [&](const engine::HeadlessBackend::PresentedFrame&) {
        if (recorder->recording()) {
            played.frameStates.push_back(FrameState(game, recorder->clockNow()));
            soundsAtEnd = headless.soundsPlayed().size();
        } else if (game.FPhase != phRoundOver && game.FPhase != phHighScore) {
            // Both marks move along until recording starts, then only the end mark does. Neither
            // moves during the round-over and table phases, which keeps their sounds out of the
            // result.
            soundsBefore = soundsAtEnd = headless.soundsPlayed().size();
        }
        // Paused frames are not counted, so the frame numbers in the plan mean frames of actual
        // play.
        if (game.FPhase != phPlaying || game.RoundPaused()) return;
        ++frameOfPlay;
        const double now = headless.virtualMs();
        if (plan.pauseAtFrame && frameOfPlay == plan.pauseAtFrame) {
            headless.typeAt(now + 10, 'p');
            headless.typeAt(now + (plan.pauseMs ? plan.pauseMs : 4000), 'p');
        }
        if (plan.loseFocusAtFrame && frameOfPlay == plan.loseFocusAtFrame) {
            headless.focusLostAt(now + 10);
            headless.focusGainedAt(now + (plan.pauseMs ? plan.pauseMs : 2500));
        }
        if (plan.unplugAtFrame && frameOfPlay == plan.unplugAtFrame) {
            engine::Event unplugged;
            unplugged.type = engine::Event::Type::PadRemoved;
            headless.sendAt(now + 10, unplugged);
            headless.sendAt(now + (plan.pauseMs ? plan.pauseMs : 3000), PadPress(vk::PadStart));
        }
        if (plan.endWithF12AtFrame && frameOfPlay == plan.endWithF12AtFrame)
            headless.holdKeyAt(now + 10, plan.endKey ? plan.endKey : vk::F12, 100);
        // A hand glides towards its goal a few pixels a frame, with a small tremble.
        const int dx = goal.X - pointer.X, dy = goal.Y - pointer.Y;
        // Integer division makes the glide slow down and stop short: 60 pixels away moves 10, 5
        // pixels away moves 0, leaving just the tremble.
        pointer.X += dx / 6 + (frameOfPlay % 7 == 0 ? 1 : 0) - (frameOfPlay % 11 == 0 ? 1 : 0);
        pointer.Y += dy / 6 + (frameOfPlay % 5 == 0 ? 1 : 0) - (frameOfPlay % 13 == 0 ? 1 : 0);
        pointer.X = std::clamp(pointer.X, 25, 614);
        pointer.Y = std::clamp(pointer.Y, 0, 479);
        headless.movePointer(pointer.X, pointer.Y);
        // The default 40 shots give one every 125 frames, at frames 62, 187, 312 and so on. The
        // inner max avoids dividing by zero when no shots are planned.
        const int shotEvery = std::max(1, 5000 / std::max(1, plan.shots));
        // Holding to fire comes before a key, and a key before the mouse or pad; a key of 0 falls
        // through to those.
        const auto press = [&](MouseButtonCode button) {
            const bool fire = button == MouseButtonCode::Left;
            if (fire && plan.holdToFire) {
                headless.setKey(vk::LeftButton, true);
                headless.keyUpAt(now + 500, vk::LeftButton);
            } else if (const int key = fire ? plan.fireKey : plan.reloadKey) {
                headless.setKey(key, true);
                headless.keyUpAt(now + 30, key);
            } else if (!plan.withPad) {
                headless.click(button);
            } else {
                headless.send(PadPress(fire ? vk::PadA : vk::PadX));
            }
        };
        // Reloading wins over a shot due on the same frame. That shot is not counted in `fired`,
        // so a later slot can still use it.
        if (game.FShotsLeft == 0 && frameOfPlay % 30 == 0 && !plan.autoReload) {
            press(MouseButtonCode::Right);
        } else if (fired < plan.shots && frameOfPlay % shotEvery == shotEvery / 2) {
            // A flick onto the zandrel the hand was following, and the shot.
            if (const auto target = FindSwimmer(game)) pointer = target->at;
            headless.movePointer(pointer.X, pointer.Y);
            press(MouseButtonCode::Left);
            ++fired;
        } else if (frameOfPlay % shotEvery == 0) {
            // With nobody swimming the hand wanders, changing sides every 300 frames: frame 125
            // aims at (540, 245), frame 375 at (100, 255).
            if (const auto target = FindSwimmer(game))
                goal = target->at;
            else
                goal = {(frameOfPlay / 300) % 2 ? 100 : 540, 200 + frameOfPlay % 80};
        }
    };
    // To the end of the round (or back at the title when it was abandoned), then the table and
    // back to the title.
    bool inRound = false;
    // The phase is also phTitle before the round, so the title ends the loop only once play has
    // been seen.
    while (game.FPhase != phHighScore && !(inRound && game.FPhase == phTitle)) {
        application->RunOnce();
        inRound = inRound || game.FPhase == phPlaying;
    }
    played.score = game.FScore;
    if (game.FPhase == phHighScore) {
        headless.holdKeyAt(headless.virtualMs() + 3000, vk::Space, 300);
        while (game.FPhase == phHighScore) application->RunOnce();
    }
    // The callback refers to locals of this call and must not outlive it.
    headless.onPresent = nullptr;

    for (size_t i = soundsBefore; i < soundsAtEnd; ++i)
        played.sounds.push_back(headless.soundsPlayed()[i].index);
    // The path stays empty when this round wrote no new recording.
    if (rounds->lastWritten() != writtenBefore) played.recordingPath = rounds->lastWritten();
    return played;
}

} // namespace testing_support
