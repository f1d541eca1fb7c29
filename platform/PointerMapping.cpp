#include "platform/PointerMapping.h"

#include "engine/Backend.h"

#include <algorithm>
#include <cmath>

namespace platform {

TRect PictureRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0)
        return {0, 0, engine::kScreenWidth, engine::kScreenHeight};
    const double scale = std::min(static_cast<double>(windowWidth) / engine::kScreenWidth,
                                  static_cast<double>(windowHeight) / engine::kScreenHeight);
    const int width = static_cast<int>(std::lround(engine::kScreenWidth * scale));
    const int height = static_cast<int>(std::lround(engine::kScreenHeight * scale));
    const int left = (windowWidth - width) / 2;
    const int top = (windowHeight - height) / 2;
    return {left, top, left + width, top + height};
}

TPoint WindowToScreen(int windowX, int windowY, int windowWidth, int windowHeight) {
    const TRect picture = PictureRect(windowWidth, windowHeight);
    const double sx = static_cast<double>(engine::kScreenWidth) / (picture.Right - picture.Left);
    const double sy = static_cast<double>(engine::kScreenHeight) / (picture.Bottom - picture.Top);
    const int x = static_cast<int>(std::floor((windowX - picture.Left) * sx));
    const int y = static_cast<int>(std::floor((windowY - picture.Top) * sy));
    return {std::clamp(x, 0, engine::kScreenWidth - 1),
            std::clamp(y, 0, engine::kScreenHeight - 1)};
}

TPoint OutsideScrollBands(TPoint point) {
    constexpr int kEdgeBand = 20;
    return {std::clamp(point.X, kEdgeBand, engine::kScreenWidth - kEdgeBand), point.Y};
}

} // namespace platform
