// zandrel-assets OUTDIR [--preview DIR] [--outline-font FILE]
// Draws every picture and synthesises every sound of the game and writes them into OUTDIR in
// the game's formats; with --preview also PNG pictures and WAV sounds for people to check; with
// --outline-font also OutlineFont.ttf, that TrueType font with only the characters the game
// draws.
#include "assets/FontSubset.h"
#include "assets/Generator.h"
#include "assets/OutputFiles.h"
#include "assets/Preview.h"
#include "engine/Windows1252.h"

#include <omp.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The outline font draws names and typed characters, which are Windows-1252 bytes.
void WriteOutlineFont(const std::string& fontFile, const std::filesystem::path& outDir) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) throw std::runtime_error(fontFile + " cannot be read");
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::vector<char32_t> characters;
    for (int byte = 0; byte < 256; ++byte)
        characters.push_back(engine::Windows1252CodePoint(static_cast<uint8_t>(byte)));
    const std::vector<uint8_t> subset = SubsetTrueTypeFont(font, characters);
    std::ofstream out(outDir / "OutlineFont.ttf", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(subset.data()),
              static_cast<std::streamsize>(subset.size()));
    if (!out) throw std::runtime_error("OutlineFont.ttf cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir, previewDir, outlineFont;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (arg == "--outline-font" && i + 1 < argc) {
            outlineFont = argv[++i];
        } else if (outDir.empty() && !arg.starts_with("--")) {
            outDir = arg;
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr,
                     "usage: zandrel-assets OUTDIR [--preview DIR] [--outline-font FILE]\n");
        return 2;
    }
    // libimagequant sums in parallel loops; on one thread its sums, and so its palette, come
    // out the same on every run.
    omp_set_num_threads(1);
    try {
        std::filesystem::create_directories(outDir);
        const GeneratedAssets assets = GenerateAssets();
        WriteOutputFiles(assets, outDir);
        if (!outlineFont.empty()) WriteOutlineFont(outlineFont, outDir);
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
