// Feeds arbitrary bytes to the bitmap readers (file form and resource form) and the cursor.
#include "assets/Bitmap.h"
#include "assets/Cursor.h"

#include <exception>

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
        DecodeCursor(bytes);
    } catch (const std::exception&) {
    }
    return 0;
}
