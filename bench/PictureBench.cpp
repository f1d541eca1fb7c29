// Loading a full-screen picture as a picture screen does each time it shows one: the German
// picture from its bitmap resource, the English one from the German one and its differences.
#include "assets/Bitmap.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LoadPicture(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        TBitmap picture;
        picture.LoadFromResourceName(name);
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
}

} // namespace

BENCHMARK_CAPTURE(LoadPicture, German, std::string("Title2"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadPicture, English, std::string("Title2.en"))->Unit(benchmark::kMicrosecond);
