#pragma once
// The game's only sprite class, and the movement data each moving figure carries.
#include "sprites/gkspts.h"

class TGKSimpleSprite : public TGKSprite {
public:
    TGKSimpleSprite(TGKSpriteMgr* Manager, int32_t Kind, int16_t X, int16_t Y, int32_t Direction,
                    int32_t Animation);
    // Animates, applies the (zero) velocity and hands the sprite to OnSpriteMoved.
    void Move(uint32_t Tick) override;
};

// Per-figure movement data, owned by the game.
class TSpriteData : public TObject {
public:
    TSpriteData(int32_t Step, double Interval) : Interval(Interval), Step(Step) {}

    double Interval = 0;  // Progress needed for one step
    int32_t Step = 0;     // pixels per step; the sign gives the sense
    double Progress = 0;  // raised each frame, reset to 0 when a step is taken
    int32_t Counter = 0;  // countdown/drift mode for swimmers, sway phase for others
};
