#pragma once
// "Save clip" on the high score screen after a round and on a replay's last card: the clip of
// the whole round is made on a thread of its own while the screen goes on at its 60 frames a
// second, and the screen shows how far it has come and where it went. The entry point gives the
// form one where the build makes clips (clips/ClipJobs.h); without one nothing is offered.
#include <string>

struct TClipState {
    enum class Stage { Offered, Making, Saved, Failed };
    Stage stage = Stage::Offered;
    int percent = 0;  // Making: how far, 0 ... 99
    std::string path; // Saved: the clip's file (UTF-8)
};

class TClipSaver {
  public:
    virtual ~TClipSaver() = default;
    // Whether there is a round to make a clip of: the round just ended, or the one watched.
    virtual bool Available() const = 0;
    // Starts making that round's clip; one started already, or made, is not started again.
    virtual void Start() = 0;
    // How that round's clip stands.
    virtual TClipState State() const = 0;
};
