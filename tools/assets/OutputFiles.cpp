/*
 * Turns the generated assets into the files on disk, each encoded whole in memory and then written
 * in one go. WriteOutputFiles drives it all: the library and the sounds serialise themselves into
 * string streams, while pictures, deltas and the cursor pass through encoders that return bytes.
 * Icons come last, and their PNG bytes serve twice, as single files and inside the Windows icon. A
 * write that fails throws, which ends the run and leaves the files written before it in place.
 */
#include "assets/OutputFiles.h"

#include "assets/Bitmap.h"
#include "assets/PictureDelta.h"
#include "assets/StreamIO.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using stream_io::AppendLe16;
using stream_io::AppendLe32;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    // An existing file is emptied first. If the open fails the stream stays in a failed state, so
    // the one test after the write covers both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The .ico goes directly into `dir`, which exists by then only because the loop has created
// folders below it.
void WriteIcons(const std::vector<RgbaImage>& icons, const std::filesystem::path& dir) {
    std::vector<std::vector<uint8_t>> pngFiles;
    std::vector<int> sizes;
    for (const RgbaImage& icon : icons) {
        const std::string size = std::to_string(icon.width);
        const std::filesystem::path folder = dir / "hicolor" / (size + "x" + size) / "apps";
        std::filesystem::create_directories(folder);
        pngFiles.push_back(EncodePng(icon));
        WriteFile((folder / "zandrel.png").string(), pngFiles.back());
        sizes.push_back(icon.width);
    }
    // Windows takes 16, 32, 48 and 256; 64 and 128 only add bytes.
    std::vector<std::vector<uint8_t>> icoFiles;
    std::vector<int> icoSizes;
    // `sizes` and `pngFiles` run in parallel, and both lists for the .ico must skip the same
    // entries to stay so.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] != 64 && sizes[i] != 128) {
            icoFiles.push_back(pngFiles[i]);
            icoSizes.push_back(sizes[i]);
        }
    WriteFile((dir / "zandrel.ico").string(), EncodeIco(icoFiles, icoSizes));
}

} // namespace

std::vector<uint8_t> EncodeCursor(const RgbaImage& image, int hotX, int hotY) {
    std::vector<uint8_t> out = {'Z', 'C', 'U', 'R'};
    AppendLe16(out, image.width);
    AppendLe16(out, image.height);
    AppendLe16(out, hotX);
    AppendLe16(out, hotY);
    out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}

std::vector<uint8_t> EncodeIco(const std::vector<std::vector<uint8_t>>& pngFiles,
                               const std::vector<int>& sizes) {
    constexpr size_t kHeaderBytes = 6, kEntryBytes = 16;
    std::vector<uint8_t> out;
    AppendLe16(out, 0); // reserved
    AppendLe16(out, 1); // an icon, not a cursor
    AppendLe16(out, static_cast<int>(pngFiles.size()));
    // Image data starts after the whole directory: with four images the first PNG lies at 6 + 4 *
    // 16 = 70, and if it has 500 bytes the second lies at 570.
    size_t offset = kHeaderBytes + kEntryBytes * pngFiles.size();
    for (size_t i = 0; i < pngFiles.size(); ++i) {
        const auto side = static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]); // 0 stands for 256
        out.insert(out.end(), {side, side, 0, 0}); // no colour table, reserved
        AppendLe16(out, 1);                        // planes
        AppendLe16(out, 32);                       // bits per pixel
        AppendLe32(out, pngFiles[i].size());
        AppendLe32(out, offset);
        offset += pngFiles[i].size();
    }
    // Same order as the entries above, without padding, or the offsets would point wrongly.
    for (const auto& png : pngFiles) out.insert(out.end(), png.begin(), png.end());
    return out;
}

// `dir` must already exist, since opening a file creates no folders.
void WriteOutputFiles(const GeneratedAssets& assets, const std::string& dir) {
    std::ostringstream library;
    assets.library.SaveToStream(library);
    WriteFile(dir + "/Images.il10", library.str());
    std::ostringstream sounds;
    assets.sounds.SaveToStream(sounds);
    WriteFile(dir + "/Sounds.sl10", sounds.str());
    for (int i = 0; i < 4; ++i) {
        const IndexedPicture& layer = assets.layers[i];
        WriteFile(dir + "/Layer" + std::to_string(i) + ".bmp",
                  EncodeBitmapFile(layer.width, layer.height, layer.palette, layer.pixels));
    }
    for (const NamedPicture& p : assets.pictures)
        WriteFile(dir + "/" + p.name + ".dib", EncodeDib(p.picture.width, p.picture.height, p.picture.palette, p.picture.pixels));
    for (const TranslatedPicture& t : assets.translations) {
        const auto base = std::find_if(assets.pictures.begin(), assets.pictures.end(),
                                       [&](const NamedPicture& p) { return p.name == t.base; });
        // Only the difference from the base's indices is stored, which works because a translation
        // shares its base's palette and size.
        WriteFile(dir + "/" + t.name + ".delta",
                  EncodePictureDelta(t.base, base->picture.pixels, t.picture.pixels));
    }
    WriteFile(dir + "/AIM.cur", EncodeCursor(assets.pointer, 15, 15));
    WriteIcons(assets.icons, std::filesystem::path(dir) / "icons");
}
