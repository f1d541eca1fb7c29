#pragma once
// The game's "Save clip" (shell/ClipSaver.h): the whole round of a recording made into a WebM
// clip, pixel-doubled, in the clips folder beside the recordings, each on a thread of its own
// and at a lower priority than the game, which keeps its 60 frames a second meanwhile.
#include "recording/RecordingCommands.h"
#include "shell/ClipSaver.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace clips {

inline constexpr char kClipsFolderName[] = "clips";

class ClipJobs : public TClipSaver {
  public:
    // `round` names the recording to offer a clip of, when asked (empty: none); the clips go
    // into `folder` (made when first needed), named as their recordings are.
    ClipJobs(std::function<std::string()> round, std::string folder, recording::WatchSetup words);
    // Clips still being made are stopped, and their files not written.
    ~ClipJobs() override;
    ClipJobs(const ClipJobs&) = delete;
    ClipJobs& operator=(const ClipJobs&) = delete;

    bool Available() const override { return !FRound().empty(); }
    void Start() override;
    TClipState State() const override;

    // Waits until every clip started has been made or has failed.
    void WaitForAll();

  private:
    struct Job {
        std::string recording;
        std::string out;
        std::atomic<TClipState::Stage> stage{TClipState::Stage::Making};
        std::atomic<int> percent{0};
        std::atomic<bool> stop{false};
        std::thread thread;
    };
    void make(Job& job) const;
    const Job* jobFor(const std::string& recording) const;

    std::function<std::string()> FRound;
    std::string FFolder;
    recording::WatchSetup FWords;
    std::vector<std::unique_ptr<Job>> FJobs;
};

} // namespace clips
