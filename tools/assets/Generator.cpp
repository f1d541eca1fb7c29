#include "assets/Generator.h"

#include "assets/Icon.h"
#include "assets/LibraryArt.h"
#include "assets/LibraryLayout.h"
#include "assets/Pictures.h"
#include "assets/Props.h"
#include "assets/Quantizer.h"
#include "assets/ScenePalette.h"
#include "assets/Scenery.h"
#include "assets/Sounds.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// Error diffusion for the large pictures, softened so that flat areas stay calm.
constexpr double kLayerDither = 0.55;
constexpr double kPictureDither = 0.75;

TImgHdr ToLibraryImage(const ImageSlot& slot, const std::vector<uint8_t>& indices) {
    TImgHdr image{slot.width, slot.height, slot.name, {}};
    const int rowBytes = RowBytes(slot.width);
    image.Bits.assign(static_cast<size_t>(rowBytes) * slot.height, 0);
    for (int y = 0; y < slot.height; ++y)
        std::memcpy(&image.Bits[static_cast<size_t>(y) * rowBytes],
                    &indices[static_cast<size_t>(y) * slot.width], static_cast<size_t>(slot.width));
    return image;
}

// A picture with its own palette of 256 colours, which must include `fixed`. The image has
// hard edges already.
IndexedPicture QuantizePicture(const RgbaImage& image, const std::vector<Rgb8>& fixed) {
    ColourCounter counter;
    counter.AddOpaquePixels(image);
    std::vector<Rgb8> colours = QuantizeColours(counter, 256, fixed, 3);
    SortByBrightness(colours);
    IndexedPicture picture{image.width, image.height, ToPalette(colours, 0), {}};
    NearestColour nearest(picture.palette, 0);
    picture.pixels = RemapDithered(image, nearest, kPictureDither);
    return picture;
}

// The same picture in another language, in the German picture's palette. Wherever it looks
// the same as the German one it takes the German indices, also where the dithering would
// have carried a text's rounding errors on, so that it differs only around its texts.
IndexedPicture TranslatePicture(const RgbaImage& image, const RgbaImage& germanImage,
                                const IndexedPicture& german) {
    IndexedPicture picture{image.width, image.height, german.palette, {}};
    NearestColour nearest(picture.palette, 0);
    picture.pixels = RemapDithered(image, nearest, kPictureDither);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if (std::equal(&image.pixels[i * 4], &image.pixels[i * 4 + 4], &germanImage.pixels[i * 4]))
            picture.pixels[i] = german.pixels[i];
    return picture;
}

struct PictureKind {
    const char* name;
    DrawnPicture (*draw)(const PictureWords&);
    bool gameWritesOnIt; // its palette must hold the game's text colours
};

const PictureKind kPictureKinds[4] = {{"Title1", TitlePicture, false},
                                      {"Title2", InstructionPicture, false},
                                      {"Name", NamePicture, true},
                                      {"HighScore", HighScorePicture, true}};

RgbaImage DrawPicture(const PictureKind& kind, const PictureWords& words) {
    RgbaImage image = kind.draw(words).image;
    HardenEdges(image, Hex(0x000000));
    return image;
}

} // namespace

GeneratedAssets GenerateAssets() {
    GeneratedAssets out;

    // The library images and the layers share one palette, chosen from all of them together.
    std::vector<RgbaImage> images = DrawLibraryImages();
    for (size_t i = 0; i < images.size(); ++i)
        HardenEdges(images[i], LibraryMatte(static_cast<int>(i)));
    std::array<RgbaImage, 4> layers = {BackdropLayer(), MountainLayer(), HillLayer(),
                                       GroundLayer()};
    for (int i = 0; i < 4; ++i) HardenEdges(layers[i], LayerMatte(i));

    ColourCounter counter;
    // Sprites are small but are what the player looks at: count them more than the layers.
    for (const RgbaImage& image : images) counter.AddOpaquePixels(image, 3);
    for (const RgbaImage& layer : layers) counter.AddOpaquePixels(layer, 1);
    const TPalette palette = BuildScenePalette(counter);

    // Visible pixels never take entry 0: that is the transparent black.
    NearestColour nearest(palette, 1);
    out.library.Palette = palette;
    const std::vector<ImageSlot> slots = LibrarySlots();
    for (size_t i = 0; i < images.size(); ++i)
        out.library.Add(ToLibraryImage(slots[i], RemapExact(images[i], nearest)));
    for (int i = 0; i < 4; ++i)
        out.layers[i] = {layers[i].width, layers[i].height, palette,
                         RemapDithered(layers[i], nearest, kLayerDither)};

    const std::vector<Rgb8> textColours = {{255, 255, 255}, {255, 255, 0}, {0, 0, 0}};
    const std::span<const PictureLanguage> languages = PictureLanguages();
    for (size_t i = 0; i < out.pictures.size(); ++i) {
        const PictureKind& kind = kPictureKinds[i];
        const RgbaImage german = DrawPicture(kind, languages[0].words);
        out.pictures[i] = {
            kind.name,
            QuantizePicture(german, kind.gameWritesOnIt ? textColours : std::vector<Rgb8>{})};
        for (const PictureLanguage& language : languages.subspan(1))
            out.translations.push_back({kind.name + std::string(language.suffix), kind.name,
                                        TranslatePicture(DrawPicture(kind, language.words), german,
                                                         out.pictures[i].picture)});
        // The second picture where an online table was named: its panel has a third row. In
        // every language, as its differences from the German second picture.
        if (kind.draw != InstructionPicture) continue;
        const PictureKind daily = {"Title2Daily", DailyInstructionPicture, false};
        for (const PictureLanguage& language : languages)
            out.translations.push_back({daily.name + std::string(language.suffix), kind.name,
                                        TranslatePicture(DrawPicture(daily, language.words), german,
                                                         out.pictures[i].picture)});
    }

    for (TSoundEntry& sound : GameSounds()) out.sounds.Add(std::move(sound));
    out.pointer = PointerCrosshair();
    for (int size : kIconSizes) out.icons.push_back(GameIcon(size));
    return out;
}
