#pragma once
// A whole game on the headless backend: a fresh program folder in a temporary directory, the
// application object and the main window, with the display initialised and a seeded
// generator. Tests drive it one idle call at a time.
#include "engine/HeadlessBackend.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// A temporary folder removed again at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return FPath; }
    // The folder as the game keeps it: UTF-8, with the system's delimiter at the end.
    std::string programDir() const;

  private:
    std::filesystem::path FPath;
};

struct GameWorld {
    // Creates the window in a fresh folder; `activate` initialises the display as the first
    // activation does.
    explicit GameWorld(bool activate = true, uint32_t seed = 12345);
    // Creates the window in the given program folder, keeping its files in `filesDir` when
    // one is given.
    GameWorld(const std::string& programDir, bool activate, uint32_t seed,
              const std::string& filesDir = {});

    // One turn of the message loop: pending messages, then one idle call.
    void step() { application.RunOnce(); }

    TempDir folder;
    engine::HeadlessBackend backend;
    TApplication application{backend};
    std::unique_ptr<TAAForm> form;
};

// Puts the game where the player meets `phase` when form.Run() starts: for a round the display
// is initialised and the round set up. For the title a script walks on from the second picture
// (Space held at 8.5 s) to name entry, where 'x' is typed at 11.5 s.
void StartAtScreen(GameWorld& world, TGamePhase phase);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

} // namespace testing_support
