// Feeds arbitrary files to the high score table: it loads or raises, and what it holds can
// always be written and read back unchanged.
#include "highscore/ZandrelHighScore.h"

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zandrel-fuzz-highscore-" + std::to_string(getpid()) + ".dat";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    TZandrelHighScore table(5);
    try {
        table.Load(path);
    } catch (const std::exception&) {
    }
    table.Save(path);
    TZandrelHighScore again(5);
    again.Load(path);
    for (int32_t i = 1; i <= table.Count(); ++i) {
        THighScoreEntry a, b;
        table.GetEntry(i, a);
        again.GetEntry(i, b);
        if (!(a == b)) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
