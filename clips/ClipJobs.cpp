/*
 * Makes WebM clips in the background, one thread for each job. Start appends a job and launches
 * make, which reads, replays and writes while State reports the stage and percentage it leaves in
 * the job. Jobs stay in FJobs until the object goes, failed ones included, and the list is used
 * without a lock, so Start, State and WaitForAll belong on one thread.
 */
#include "clips/ClipJobs.h"

#include "clips/ClipCommand.h"
#include "engine/AtomicFile.h"
#include "engine/FilePath.h"
#include "recording/RecordingRules.h"

#include <cstdio>
#include <filesystem>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace clips {

namespace {

// The clip's thread gives way to the game's: on a busy machine the game keeps its frames.
void LowerThisThreadsPriority() {
#ifdef __linux__
    // Linux keeps the nice value per thread, so giving the thread's own id leaves the game's
    // threads as they are.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

ClipJobs::ClipJobs(std::function<std::string()> round, std::string folder,
                   recording::WatchSetup words)
    : FRound(std::move(round)), FFolder(std::move(folder)), FWords(std::move(words)) {
    FWords.clipSaver = nullptr;
}

ClipJobs::~ClipJobs() {
    // Every job is told to stop before the first join, so they wind down together. The joins must
    // follow, since the threads use this object and its jobs.
    for (const std::unique_ptr<Job>& job : FJobs) job->stop = true;
    WaitForAll();
}

void ClipJobs::WaitForAll() {
    for (const std::unique_ptr<Job>& job : FJobs)
        if (job->thread.joinable()) job->thread.join();
}

const ClipJobs::Job* ClipJobs::jobFor(const std::string& recording) const {
    // The newest, should the same recording have been offered again after a failure.
    for (auto job = FJobs.rbegin(); job != FJobs.rend(); ++job)
        if ((*job)->recording == recording) return job->get();
    return nullptr;
}

void ClipJobs::Start() {
    const std::string recording = FRound();
    if (recording.empty()) return;
    if (const Job* job = jobFor(recording); job && job->stage != TClipState::Stage::Failed) return;
    auto job = std::make_unique<Job>();
    job->recording = recording;
    const std::u8string name = engine::FilePath(recording)
                                   .filename()
                                   .replace_extension(ClipExtension(ClipFormat::WebM))
                                   .u8string();
    // No separator is put in between, so FFolder must end with one.
    job->out = FFolder + std::string(name.begin(), name.end());
    // The reference is taken before the move empties the pointer; the job itself stays in place
    // however the list grows.
    Job& started = *job;
    FJobs.push_back(std::move(job));
    started.thread = std::thread([this, &started] { make(started); });
}

TClipState ClipJobs::State() const {
    const Job* job = jobFor(FRound());
    if (!job) return {};
    TClipState state;
    state.stage = job->stage;
    state.percent = job->percent;
    if (state.stage == TClipState::Stage::Saved) state.path = job->out;
    return state;
}

void ClipJobs::make(Job& job) const {
    LowerThisThreadsPriority();
    const auto fail = [&job](const std::string& why) {
        std::fprintf(stderr, "Zandrel: the clip of %s was not made: %s\n", job.recording.c_str(),
                     why.c_str());
        job.stage = TClipState::Stage::Failed;
    };
    std::vector<uint8_t> bytes;
    std::string error;
    std::optional<recording::Recording> round;
    if (engine::ReadWholeFile(job.recording, bytes, recording::kLargestRecording + 1))
        round = recording::ReadRecording(bytes, error);
    else
        error = "it cannot be read";
    if (!round) return fail(error);
    const MadeClip clip = MakeClip(*round, {}, FWords, [&job](uint32_t done, uint32_t inAll) {
        // Held at 99 even at the last frame, because finishing and writing the file are still to
        // come.
        job.percent = static_cast<int>(std::min<uint64_t>(99, uint64_t{done} * 100 / inAll));
        return !job.stop;
    });
    // Asked before the clip's error, so a clip given up at shutdown is neither reported as failed
    // nor written.
    if (job.stop) return;
    if (!clip.ok()) return fail(clip.error);
    std::error_code ignored;
    // A folder that could not be made shows up as the write's failure just below.
    std::filesystem::create_directories(engine::FilePath(FFolder), ignored);
    if (const std::error_code written =
            engine::WriteFileAtomically(job.out, clip.bytes.data(), clip.bytes.size()))
        return fail(engine::WriteFailureText(job.out, written));
    // Set last, because State gives out the path as soon as it sees this stage.
    job.stage = TClipState::Stage::Saved;
}

} // namespace clips
