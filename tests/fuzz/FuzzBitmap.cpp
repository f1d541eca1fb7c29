// Feeds arbitrary bytes to the bitmap readers (file form and resource form), the picture
// deltas (to a 64 x 48 picture) and the cursor.
#include "assets/Bitmap.h"
#include "assets/Cursor.h"
#include "assets/PictureDelta.h"

#include <exception>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        TBitmap file;
        file.LoadFromBitmapFile(bytes);
    } catch (const std::exception&) {
    }
    try {
        TBitmap dib;
        dib.LoadFromDib(bytes);
        if (dib.Pixels().size() != static_cast<size_t>(dib.Width()) * dib.Height()) __builtin_trap();
    } catch (const std::exception&) {
    }
    try {
        std::vector<uint8_t> pixels(64 * 48);
        ApplyPictureDelta(bytes, pixels);
        if (pixels.size() != 64 * 48) __builtin_trap();
    } catch (const std::exception&) {
    }
    try {
        DecodeCursor(bytes);
    } catch (const std::exception&) {
    }
    return 0;
}
