#include "game/LayerScroll.h"

#include "shell/MainUnit.h"

// Layers 1 ... 3 scroll with background pictures 0 ... 2; the front layer 4, the crosshair's
// layer 0 and the near bubbles' layer 5 move with the view itself.
int32_t TAAForm::LayerScroll(int32_t Layer) {
    if (Layer >= 1 && Layer <= 3)
        return ParallaxScroll(PictureWidth(GKBackground, Layer - 1), FScreenWidth, FView.Left,
                              FWorld.Right);
    return FView.Left;
}
