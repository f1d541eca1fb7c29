#include "assets/OutputFiles.h"

#include "assets/Bitmap.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

std::vector<uint8_t> EncodeCursor(const RgbaImage& image, int hotX, int hotY) {
    std::vector<uint8_t> out = {'Z', 'C', 'U', 'R'};
    Put16(out, image.width);
    Put16(out, image.height);
    Put16(out, hotX);
    Put16(out, hotY);
    out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}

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
    WriteFile(dir + "/AIM.cur", EncodeCursor(assets.pointer, 15, 15));
}
