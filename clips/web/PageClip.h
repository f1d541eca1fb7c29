#pragma once
// The clips of the game in a web page (web/clips.js): the browser build has no encoders of its
// own, so --clip replays the round, undrawn to any screen, and hands every frame's page, palette
// and sound to the page's script (clips/web/clip-library.js), which encodes them with the
// browser's WebCodecs. It runs in a worker of its own, beside the game.
#include "recording/RecordingCommands.h"
#include "shell/CommandLine.h"

#include <string>

namespace clips {

// The round of the recording at `path`, each frame of the part `options` choose handed on as
// it is drawn, waiting while the page's encoders catch up; the page is told the end (or why it
// failed). 0, or 1 with the reason on standard error.
int HandClipToPage(const std::string& path, const ClipOptions& options,
                   const recording::WatchSetup& words);

} // namespace clips
