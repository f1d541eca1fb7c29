#include "online/OnlineRounds.h"

#include "engine/AtomicFile.h"
#include "engine/FilePath.h"
#include "recording/RecordingSize.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace online {

using engine::ScoreAnswer;

namespace {

// A list of a few hundred names at the most; more is not the game's.
constexpr size_t kLargestUnsentList = 1 << 20;

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> ReadUnsent(const std::string& listPath) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    if (!engine::ReadWholeFile(listPath, bytes, kLargestUnsentList)) return names;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Only names of files in the folder itself.
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
            name != "..")
            names.push_back(name);
    }
    return names;
}

void WriteUnsent(const std::string& listPath, const std::vector<std::string>& names) {
    if (names.empty()) {
        std::error_code ignored;
        fs::remove(engine::FilePath(listPath), ignored);
        return;
    }
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    if (const std::error_code failed =
            engine::WriteFileAtomically(listPath, text.data(), text.size()))
        std::fprintf(stderr, "Zandrel: %s\n", engine::WriteFailureText(listPath, failed).c_str());
}

void Report(const std::string& name, const ScoreAnswer& answer) {
    switch (answer.outcome) {
    case ScoreAnswer::Outcome::OnTheTable:
        std::fprintf(stderr, "Zandrel: online table: %s is rank %d with %d points%s%s\n",
                     name.c_str(), answer.rank, answer.score, answer.page.empty() ? "" : ": ",
                     answer.page.c_str());
        break;
    case ScoreAnswer::Outcome::Refused:
    case ScoreAnswer::Outcome::OtherVersion:
        std::fprintf(stderr, "Zandrel: online table: %s was refused: %s\n", name.c_str(),
                     answer.reason.c_str());
        break;
    case ScoreAnswer::Outcome::Busy:
    case ScoreAnswer::Outcome::Unreachable:
        std::fprintf(stderr,
                     "Zandrel: online table: %s not sent (%s); it goes with the next round\n",
                     name.c_str(), answer.reason.c_str());
        break;
    case ScoreAnswer::Outcome::NotUnderstood:
        std::fprintf(stderr,
                     "Zandrel: online table: %s: the answer was not understood (%s); the round"
                     " goes again with the next one\n",
                     name.c_str(), answer.reason.c_str());
        break;
    case ScoreAnswer::Outcome::NoTicket:
        std::fprintf(stderr,
                     "Zandrel: online table: %s was played without the service's ticket; it is"
                     " kept and not sent\n",
                     name.c_str());
        break;
    }
}

} // namespace

OnlineRounds::OnlineRounds(std::unique_ptr<online::ScoreClient> client,
                           std::string recordingsFolder)
    : FClient(std::move(client)), FFolder(std::move(recordingsFolder)),
      FWorker([this] { work(); }) {}

OnlineRounds::~OnlineRounds() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FWorker.join();
}

void OnlineRounds::roundKept(const std::string& path, bool ticketed) {
    if (!ticketed) {
        const ScoreAnswer answer{ScoreAnswer::Outcome::NoTicket, 0, 0, "no ticket"};
        Report(FileName(path), answer);
        std::lock_guard lock(FMutex);
        // A round still on its way waits for its own answer; the screen shows this one.
        FLatestAnswer = answer;
        FNewestUnticketed = true;
        return;
    }
    {
        std::lock_guard lock(FMutex);
        FKept.push_back(path);
        FLatestAnswer.reset();
        FNewestUnticketed = false;
    }
    FChanged.notify_all();
}

std::optional<ScoreAnswer> OnlineRounds::latestAnswer() const {
    std::lock_guard lock(FMutex);
    return FLatestAnswer;
}

void OnlineRounds::waitUntilIdle() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FKept.empty() && !FBusy; });
}

void OnlineRounds::work() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FStopping || !FKept.empty(); });
        // Rounds kept meanwhile are sent before the game ends; then the thread stops.
        if (FKept.empty()) return;
        const std::string latest = FKept.back();
        FKept.clear();
        FBusy = true;
        lock.unlock();
        sendUnsent(latest);
        lock.lock();
        FBusy = false;
        FChanged.notify_all();
    }
}

// Every round still unsent, the oldest first, then `latest`; stops at the first the service
// cannot take now, which stays unsent with all after it.
void OnlineRounds::sendUnsent(const std::string& latest) {
    const std::string listPath = FFolder + kUnsentListName;
    std::vector<std::string> unsent = ReadUnsent(listPath);
    const std::string latestName = FileName(latest);
    std::erase(unsent, latestName);
    unsent.push_back(latestName);

    std::optional<ScoreAnswer> latestAnswer;
    std::vector<std::string> stillUnsent;
    for (size_t i = 0; i < unsent.size(); ++i) {
        std::vector<uint8_t> bytes;
        if (!engine::ReadWholeFile(FFolder + unsent[i], bytes, recording::kLargestRecording))
            continue; // deleted meanwhile (the folder keeps only so many)
        const ScoreAnswer answer = FClient->submit(bytes);
        Report(unsent[i], answer);
        if (answer.later()) {
            stillUnsent.assign(unsent.begin() + static_cast<std::ptrdiff_t>(i), unsent.end());
            latestAnswer = answer;
            break;
        }
        if (i + 1 == unsent.size()) latestAnswer = answer;
    }
    WriteUnsent(listPath, stillUnsent);
    std::lock_guard lock(FMutex);
    // A round kept meanwhile waits for its own answer.
    if (FKept.empty() && !FNewestUnticketed) FLatestAnswer = latestAnswer;
}

std::string ScoreServiceAddress(const std::optional<std::string>& commandLine,
                                const std::optional<std::string>& settingsFile) {
    if (commandLine) return *commandLine;
    return settingsFile.value_or("");
}

} // namespace online
