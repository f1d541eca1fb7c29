// Runs the benchmarks and, after the usual table, prints how our frame compares with the same
// frame done through SDL_BlitSurface.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Median of repetitions when there are any, else the single run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* scene : {"RoundStart", "Crowded"}) {
            const auto ours = FTimes.find(std::string("FrameWithConversion/") + scene);
            const auto sdl = FTimes.find(std::string("SdlBlitFrame/") + scene);
            if (ours == FTimes.end() || sdl == FTimes.end() || sdl->second <= 0) continue;
            std::printf("%-10s frame: ours %.1f us, SDL_BlitSurface %.1f us, ratio %.2f\n", scene,
                        ours->second, sdl->second, ours->second / sdl->second);
        }
    }

private:
    std::map<std::string, double> FTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
