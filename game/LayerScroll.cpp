#include "game/LayerScroll.h"

#include "shell/MainUnit.h"

int32_t ParallaxScroll(int32_t pictureWidth, int32_t screenWidth, int32_t viewLeft,
                       int32_t worldRight) {
    const double travel = static_cast<double>(pictureWidth - screenWidth - 3);
    return RoundHalfEven(travel * viewLeft / static_cast<double>(worldRight - screenWidth - 1));
}

int32_t PictureWidth(TGKBackground& background, int32_t index) {
    if (index < 0 || index >= background.Images.Count()) return 0;
    const auto& image = background.Images.Items(index).Image;
    return image ? image->Width() : 0;
}

// Layers 1 ... 3 scroll with background pictures 0 ... 2; the front layer 4, the crosshair's
// layer 0 and the near bubbles' layer 5 move with the view itself.
int32_t TAAForm::LayerScroll(int32_t Layer) {
    if (Layer >= 1 && Layer <= 3)
        return ParallaxScroll(PictureWidth(GKBackground, Layer - 1), FScreenWidth, FView.Left,
                              FWorld.Right);
    return FView.Left;
}
