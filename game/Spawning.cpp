// Which figures enter the scene, where, in which depth layer and how fast.
#include "shell/MainUnit.h"

int32_t TAAForm::AddSprite(int32_t Kind, int32_t X, int32_t Y, int32_t Animation) {
    auto sprite = std::make_unique<TGKSimpleSprite>(&GKSpriteMgr, Kind, static_cast<int16_t>(X),
                                                    static_cast<int16_t>(Y), 0, Animation);
    // A random first frame, so that figures of one animation do not move in step.
    sprite->Frame = Random(sprite->FrameCount);
    return GKSpriteMgr.Sprites.Add(std::move(sprite));
}
