#include "assets/Cursor.h"

#include "assets/Resources.h"
#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <cstring>

TCursorImage DecodeCursor(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "ZCUR", 4) != 0) throw EInvalidGraphic();
    TCursorImage cursor;
    cursor.Width = stream_io::Le16(&bytes[4]);
    cursor.Height = stream_io::Le16(&bytes[6]);
    cursor.HotX = stream_io::Le16(&bytes[8]);
    cursor.HotY = stream_io::Le16(&bytes[10]);
    const size_t pixels = static_cast<size_t>(cursor.Width) * cursor.Height * 4;
    if (bytes.size() - 12 < pixels || cursor.HotX >= cursor.Width || cursor.HotY >= cursor.Height)
        throw EInvalidGraphic();
    cursor.Rgba.assign(bytes.begin() + 12, bytes.begin() + 12 + static_cast<ptrdiff_t>(pixels));
    return cursor;
}

TCursorImage LoadCursorResource(std::string_view name) {
    return DecodeCursor(FindResource(name));
}
