#include "sprites/SimpleSprite.h"

TGKSimpleSprite::TGKSimpleSprite(TGKSpriteMgr* manager, int32_t kind, int16_t x, int16_t y,
                                 int32_t direction, int32_t animation) {
    Manager = manager; // the base initialisation reads the manager's screen
    InitSprite();
    Animation = animation;
    Kind = kind;
    SetX(x);
    SetY(y);
    SetMaxSpeed(0);
    SetAcceleration(0);
    SetDeceleration(0);
    SetDirection(direction);
    SetLimitActions(4);
}

void TGKSimpleSprite::Move(uint32_t Tick) {
    Animate(Tick);
    if (Accelerating) Accelerate();
    if (!Frozen) {
        X = AddFixed(X, SpeedX);
        Y = AddFixed(Y, SpeedY);
        MoveFollower(SpeedX, SpeedY);
    }
    if (Manager->OnSpriteMoved) Manager->OnSpriteMoved(this);
}
