/*
 * Gives each test its own folder on disk and a game running in it on the headless backend. The
 * temporary folder is made first and deleted last, so the window built on it can use its files for
 * its whole life. The window is created and seeded, and on request shown with its display
 * initialised; a scripted start can then place it directly in a chosen phase.
 */
#include "support/GameFixture.h"

#include "engine/FilePath.h"

#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    do {
        FPath = base / ("zandrel-test-" + std::to_string(device()));
    } while (std::filesystem::exists(FPath));
    std::filesystem::create_directories(FPath);
}

std::string TempDir::programDir() const {
    const std::u8string folder = FPath.u8string();
    return std::string(folder.begin(), folder.end()) + engine::kPathDelimiter;
}

TempDir::~TempDir() {
    std::error_code error;
    // Adds the owner's rights back to the folder first, since one left read-only could not be
    // emptied. Both calls report through the error code, so the destructor does not throw.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(FPath, error);
}

GameWorld::GameWorld(bool activate, uint32_t seed) : GameWorld("", activate, seed) {}

GameWorld::GameWorld(const std::string& programDir, bool activate, uint32_t seed,
                     const std::string& filesDir) {
    // A German-speaking machine: the tests play the German game, the one the whole-game digest
    // was recorded with, unless a test chooses another language.
    application.PreferredLanguages = {"de"};
    form = std::make_unique<TAAForm>(
        application, programDir.empty() ? folder.programDir() : programDir, filesDir);
    // Seeded before FormShow, so that random draws from there on follow from the seed.
    form->RandomGenerator().Seed(seed);
    if (activate) {
        form->FormShow();
        form->GKScreen.Initialize();
    }
}

// For a round this runs FormShow and Initialize itself, so the world should be built with
// `activate` false or both run twice.
void StartAtScreen(GameWorld& world, TGamePhase phase) {
    TAAForm& form = *world.form;
    if (phase == phPlaying) {
        form.FormShow();
        form.GKScreen.Initialize();
        form.StartRound();
    }
    form.FPhase = phase;
    world.backend.holdKeyAt(8500, vk::Space, 300);
    world.backend.typeAt(11500, 'x');
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace testing_support
