/*
 * Places the scaled picture in its area and maps positions back onto it. The rectangle from
 * PictureRect is what WindowToScreen divides by, so both must use the same units.
 */
#include "platform/PointerMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

TRect PictureRect(int width, int height, engine::Scaling scaling, double pixelsPerUnit) {
    if (width <= 0 || height <= 0 || pixelsPerUnit <= 0)
        return {0, 0, engine::kScreenWidth, engine::kScreenHeight};
    double scale = std::min(static_cast<double>(width) / engine::kScreenWidth,
                            static_cast<double>(height) / engine::kScreenHeight);
    // Counted in display pixels, not area units: 1000 x 700 at 1 pixel per unit gives 1.458, so
    // Sharp takes 1 and the picture is 640 x 480 at (180, 110). The small addend keeps a product
    // just under a whole number from losing a step.
    const double wholePixels = std::floor(scale * pixelsPerUnit + 1e-9);
    if (scaling == engine::Scaling::Sharp && wholePixels >= 1) scale = wholePixels / pixelsPerUnit;
    const int pictureWidth = static_cast<int>(std::lround(engine::kScreenWidth * scale));
    const int pictureHeight = static_cast<int>(std::lround(engine::kScreenHeight * scale));
    const int left = (width - pictureWidth) / 2;
    const int top = (height - pictureHeight) / 2;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

TPoint WindowToScreen(int windowX, int windowY, const TRect& picture) {
    const double sx = static_cast<double>(engine::kScreenWidth) / (picture.Right - picture.Left);
    const double sy = static_cast<double>(engine::kScreenHeight) / (picture.Bottom - picture.Top);
    // floor, not a cast, so positions left of the picture stay negative until the clamp.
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
