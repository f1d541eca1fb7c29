// Zandrel: a full-screen arcade shooting game in a layered underwater scene.
#include "clips/ClipCommand.h"
#include "clips/ClipJobs.h"
#include "engine/AtomicFile.h"
#include "engine/ControlMapping.h"
#include "engine/FilePath.h"
#include "highscore/HighScore.h"
#include "online/OnlineRounds.h"
#include "online/ServiceTables.h"
#include "online/ServiceTickets.h"
#include "platform/EntryPoint.h"
#include "platform/FilesFolder.h"
#include "platform/PreferredLanguages.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlBackend.h"
#include "recording/RecordingBackend.h"
#include "recording/RecordingCommands.h"
#include "recording/RoundRecorder.h"
#include "recording/WatchRound.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

// The host this build runs in: a web page or a desktop.
#ifdef __EMSCRIPTEN__
#include "clips/web/PageClip.h"
#include "platform/web/WebHost.h"
using ThisHost = platform::WebHost;
#else
#include "platform/desktop/DesktopHost.h"
using ThisHost = platform::DesktopHost;
#endif

namespace {

// The online table the player named, if any: every round asks it for a ticket, every kept
// round played on one goes there, and its tables can be read and their entries watched.
struct OnlineTable {
    std::unique_ptr<engine::TicketSource> tickets;
    std::unique_ptr<online::OnlineRounds> rounds;
    std::unique_ptr<online::ServiceTables> tables;
};

OnlineTable ConnectOnlineTable(TAAForm& form, recording::RoundRecorder& rounds,
                               platform::Host& host, const std::optional<std::string>& server) {
    // A page on a score service's site asks for the tickets and sends the rounds itself.
    if (engine::TicketSource* page = host.pageTickets()) {
        form.Tickets = page;
        return {};
    }
    const std::string address =
        online::ScoreServiceAddress(server, ReadSettings(form.SettingsFileName(), "").scoreService);
    if (address.empty()) return {};
    std::unique_ptr<online::ScoreClient> client = online::MakeScoreClient(address);
    if (!client) {
        std::fprintf(stderr, "Zandrel: this build has no online table; %s is not used\n",
                     address.c_str());
        return {};
    }
    OnlineTable table;
    table.tickets = std::make_unique<online::ServiceTickets>(
        online::MakeScoreClient(address, online::kTicketTimeouts));
    table.rounds = std::make_unique<online::OnlineRounds>(std::move(client), rounds.folder());
    table.tables = std::make_unique<online::ServiceTables>(
        online::MakeScoreClient(address, online::kTableTimeouts),
        form.FFilesDir + online::kWatchedFolderName + engine::kPathDelimiter);
    form.Tickets = table.tickets.get();
    form.OnlineTables = table.tables.get();
    // The options screen shows the table and turns the sending off and on; a table named on the
    // command line sends for this run.
    form.OnlineTableAddress = address;
    if (server) form.FOnlineEnabled = true;
    online::OnlineRounds* sender = table.rounds.get();
    rounds.onKept = [sender, &form](const std::string& path, const recording::Recording& round) {
        if (form.FOnlineEnabled) sender->roundKept(path, !round.ticket.empty());
    };
    form.OnlineAnswer = [sender, &form] {
        return form.FOnlineEnabled ? sender->latestAnswer() : std::nullopt;
    };
    return table;
}

// The clips folder beside the recordings.
std::string ClipsFolder(const std::string& filesFolder) {
    return filesFolder + clips::kClipsFolderName + engine::kPathDelimiter;
}

// The game as the player plays it, every round that reaches its end kept as a recording.
void PlayGame(engine::Backend& machine, platform::Host& host, const std::string& programFolder,
              const std::string& filesFolder, std::optional<bool> fullscreen,
              const std::optional<std::string>& language,
              const std::optional<std::string>& server) {
    // The player's controls turn the machine's presses into the round's, and the recording
    // keeps what the round was answered (engine/ControlMapping.h).
    engine::ControlMapping controls(machine);
    recording::RecordingBackend recorder(controls);
    TApplication Application(recorder);
    Application.Title = "Zandrel";
    Application.FullscreenChoice = fullscreen;
    Application.LanguageChoice = language;
    Application.PreferredLanguages = platform::PreferredLanguages();
    TAAForm AAForm(Application, programFolder, filesFolder);
    recording::RoundRecorder rounds(AAForm, recorder);
    // Recordings are watched in the window itself, never through the recorder.
    AAForm.WatchRecording = [&machine, &AAForm](const std::vector<uint8_t>& bytes, bool title) {
        const bool silent = title && AAForm.FTitleRound == TitleRoundSetting::Silent;
        return recording::WatchInGame(AAForm, machine, bytes, title, silent).end ==
               recording::Watched::End::Pressed;
    };
    AAForm.BestKeptRecording = [&rounds] { return recording::BestKeptRecording(rounds.folder()); };
    const OnlineTable onlineTable = ConnectOnlineTable(AAForm, rounds, host, server);
    // The high score screen offers the clip of the round just ended.
    std::unique_ptr<clips::ClipJobs> roundClips;
    if (clips::ClipsAvailable()) {
        roundClips = std::make_unique<clips::ClipJobs>(
            [&rounds] { return rounds.lastRoundKept(); }, ClipsFolder(AAForm.FFilesDir),
            recording::WatchSetup{.filesFolder = filesFolder,
                                  .language = language,
                                  .preferredLanguages = Application.PreferredLanguages});
        AAForm.ClipSaver = roundClips.get();
    }
    AAForm.Run();
}

// --clip: the clip is made without a window; the settings' language names the words drawn. In
// a web page the page's script encodes the frames, in a worker without the game's files.
int MakeClipOfRecording(const CommandLine& line) {
#ifdef __EMSCRIPTEN__
    return clips::HandClipToPage(
        line.recording, line.clip,
        {.language = line.language, .preferredLanguages = platform::PreferredLanguages()});
#else
    ThisHost host;
    const std::string filesFolder = platform::FindFilesFolder(
        host, platform::ProgramFolder(), {kSettingsFileName, kHighScoreFileName});
    return clips::ClipRecordingFile(line.recording, line.clip,
                                    {.filesFolder = filesFolder,
                                     .language = line.language,
                                     .preferredLanguages = platform::PreferredLanguages()});
#endif
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    switch (line.action) {
    case CommandLine::Action::ShowHelp: std::fputs(UsageText().c_str(), stdout); return 0;
    case CommandLine::Action::ShowVersion: std::printf("%s\n", VersionText().c_str()); return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "zandrel: unrecognised argument '%s'\n%s", line.refused.c_str(),
                     UsageText().c_str());
        return 2;
    case CommandLine::Action::VerifyRecording:
        return recording::VerifyRecordingFile(line.recording);
    case CommandLine::Action::MakeClip: return MakeClipOfRecording(line);
    case CommandLine::Action::WatchRecording:
    case CommandLine::Action::Play: break;
    }
    std::optional<bool> fullscreen;
    if (line.display != DisplayChoice::Remembered)
        fullscreen = line.display == DisplayChoice::Fullscreen;
    try {
        ThisHost host;
        const engine::ReplacedFilesReport filesKept(host);
        const std::string programFolder = platform::ProgramFolder();
        platform::SdlBackend backend(host, {});
        const std::string filesFolder =
            platform::FindFilesFolder(host, programFolder, {kSettingsFileName, kHighScoreFileName});
        if (line.action == CommandLine::Action::WatchRecording) {
            recording::WatchSetup watch{.filesFolder = filesFolder,
                                        .fullscreen = fullscreen,
                                        .language = line.language,
                                        .preferredLanguages = platform::PreferredLanguages()};
            // The last card offers the watched round's clip.
            std::unique_ptr<clips::ClipJobs> clip;
            if (clips::ClipsAvailable()) {
                clip = std::make_unique<clips::ClipJobs>([&line] { return line.recording; },
                                                         ClipsFolder(filesFolder), watch);
                watch.clipSaver = clip.get();
            }
            return recording::WatchRecordingFile(line.recording, backend, watch);
        }
        PlayGame(backend, host, programFolder, filesFolder, fullscreen, line.language, line.server);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
        return 1;
    }
    return 0;
}
