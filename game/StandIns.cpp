// Stand-ins for the hunt until the spawning, movement and aiming code lands: a round without
// figures. Replaced file by file as the real rules arrive.
#include "shell/MainUnit.h"

void TAAForm::SpawnZandrel() {}
void TAAForm::SpawnBubble(int32_t, int32_t) {}
bool TAAForm::OutOfView(int32_t, const TGKSprite&) { return true; }
int32_t TAAForm::LayerScroll(int32_t) { return FView.Left; }
void TAAForm::GKSpriteMgrSpriteMoved(TGKSprite*) {}
void TAAForm::GKSpriteMgrAnimationEnd(TGKSprite*) {}
void TAAForm::KillSprite(TGKSprite*) {}
void TAAForm::AimAndShoot() {}
void TAAForm::ScoreHit(TGKSimpleSprite*) {}
