// The scene set-up once the display has initialised: layers prepared under the game palette,
// keyboard acquired, the animation catalogue built and the game palette kept for the fades.
#include "game/AnimationCatalogue.h"
#include "shell/MainUnit.h"

void TAAForm::GKScreenInitialize() {
    GKBackground.Prepare();
    GKInput.Acquire();
    BuildAnimationCatalogue(GKSpriteMgr.Animations);
    // The palette the display shows for the library images: the library palette it was given.
    FGamePalette = GKScreen.HardwarePalette();
}
