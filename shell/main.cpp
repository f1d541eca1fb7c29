// Zandrel: a full-screen arcade shooting game in a layered underwater scene.
#include "engine/AtomicFile.h"
#include "engine/ControlMapping.h"
#include "highscore/HighScore.h"
#include "online/OnlineRounds.h"
#include "online/ServiceTickets.h"
#include "platform/EntryPoint.h"
#include "platform/FilesFolder.h"
#include "platform/PreferredLanguages.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlBackend.h"
#include "recording/RecordingBackend.h"
#include "recording/RecordingCommands.h"
#include "recording/RoundRecorder.h"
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
#include "platform/web/WebHost.h"
using ThisHost = platform::WebHost;
#else
#include "platform/desktop/DesktopHost.h"
using ThisHost = platform::DesktopHost;
#endif

namespace {

// The online table the player named, if any: every round asks it for a ticket, and every kept
// round played on one goes there.
struct OnlineTable {
    std::unique_ptr<engine::TicketSource> tickets;
    std::unique_ptr<online::OnlineRounds> rounds;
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
    form.Tickets = table.tickets.get();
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
    const OnlineTable onlineTable = ConnectOnlineTable(AAForm, rounds, host, server);
    AAForm.Run();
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
        if (line.action == CommandLine::Action::WatchRecording)
            return recording::WatchRecordingFile(
                line.recording, backend,
                {filesFolder, fullscreen, line.language, platform::PreferredLanguages()});
        PlayGame(backend, host, programFolder, filesFolder, fullscreen, line.language, line.server);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
        return 1;
    }
    return 0;
}
