// Startup: from creating the window (SDL initialised, main window built from the embedded
// resources, display initialised with its surfaces, background and catalogue) to the first
// presented frame, on SDL's dummy video driver. The frame pacer's sleeps after the presents on
// the way (the display's first pages wait for their 60 Hz slots, as on a real display) are
// counted apart: the figure is the work, and `paced_sleep_ms` the sleep beside it. Process
// creation and dynamic linking come on top; bench/cpu_compare.sh measures the whole process
// under Xvfb.
#include "platform/SdlBackend.h"
#include "platform/desktop/DesktopHost.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"
#include "support/GameFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// The desktop host, with the time its frame pacer sleeps after each present summed apart.
class PacingCountedHost : public platform::DesktopHost {
  public:
    void afterPresent() override {
        const Clock::time_point start = Clock::now();
        DesktopHost::afterPresent();
        slept += Clock::now() - start;
    }
    Clock::duration slept{};
};

void StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir folder;
    double sleptSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PacingCountedHost host;
        platform::SdlBackend backend(host, {});
        TApplication application(backend);
        application.LanguageChoice = state.range(0) == 0 ? "de" : "en";
        TAAForm form(application, folder.programDir());
        form.FormShow();
        form.GKScreen.Initialize();
        form.StartRound();
        form.PlayFrame(true);
        form.GKScreen.Flip();
        // Tearing down is not part of starting.
        const std::chrono::duration<double> slept = host.slept;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start - slept).count());
        sleptSeconds += slept.count();
    }
    state.counters["paced_sleep_ms"] =
        benchmark::Counter(sleptSeconds * 1000.0 / static_cast<double>(state.iterations()));
}

} // namespace

// In German (0) and in English (1): a language's pictures are decoded only when shown.
BENCHMARK(StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
