// zandrel-assets OUTDIR [--preview DIR]
// Draws every picture and synthesises every sound of the game and writes them into OUTDIR in
// the game's formats; with --preview also PNG pictures and WAV sounds for people to check.
#include "assets/Generator.h"
#include "assets/OutputFiles.h"
#include "assets/Preview.h"

#include <omp.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string outDir, previewDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (outDir.empty() && !arg.starts_with("--")) {
            outDir = arg;
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: zandrel-assets OUTDIR [--preview DIR]\n");
        return 2;
    }
    // libimagequant sums in parallel loops; on one thread its sums, and so its palette, come
    // out the same on every run.
    omp_set_num_threads(1);
    try {
        std::filesystem::create_directories(outDir);
        const GeneratedAssets assets = GenerateAssets();
        WriteOutputFiles(assets, outDir);
        if (!previewDir.empty()) {
            std::filesystem::create_directories(previewDir);
            WritePreviews(assets, previewDir);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandrel-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
