// Startup: from creating the window (SDL initialised, main window built from the embedded
// resources, display initialised with its surfaces, background and catalogue) to the first
// presented frame, on SDL's dummy video driver. Process creation and dynamic linking come on
// top; bench/cpu_compare.sh measures the whole process under Xvfb.
#include "platform/SdlBackend.h"
#include "platform/desktop/DesktopHost.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"
#include "support/GameFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

void StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir folder;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::DesktopHost host;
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
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

// In German (0) and in English (1): a language's pictures are decoded only when shown.
BENCHMARK(StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
