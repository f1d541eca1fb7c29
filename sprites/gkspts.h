#pragma once
// The sprite engine: the manager with its animation list and sprite list, frame timing by the
// millisecond tick, drawing by layers and the pixel-precise collision test. It knows nothing
// of the game; the game's behaviour comes in through OnSpriteMoved and OnAnimationEnd.
#include "engine/GKScreen.h"
#include "engine/PaletteTypes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The root of objects a sprite can carry in Data (the game's TSpriteData).
class TObject {
  public:
    virtual ~TObject() = default;
};

// Unit vectors of the 32 directions in 16.16 fixed point: direction d points d x 11.25 degrees
// clockwise from straight up, y growing downwards.
extern const std::array<int32_t, 32> DirectionX;
extern const std::array<int32_t, 32> DirectionY;

// Round(r) as the game does everywhere: to nearest, ties to even. The result keeps the low 32
// bits, as assigning a rounded value to an integer does.
int32_t RoundHalfEvenOfLarge(double r); // 2^51 or more in size, infinite or NaN
inline int32_t RoundHalfEven(double r) {
    // Below 2^51 in size, r + 1.5 x 2^52 has no bits below the units: the addition itself
    // rounds r to an integer, to nearest with ties to even, and the subtraction is exact.
    if (std::fabs(r) < 0x1p51) {
        const double rounded = (r + 0x1.8p52) - 0x1.8p52;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rounded)));
    }
    return RoundHalfEvenOfLarge(r);
}

// The sum of two 16.16 values, wrapping around at 32 bits: a position far off the scene wraps
// the same way on every machine instead of overflowing into undefined behaviour.
constexpr int32_t AddFixed(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

class TGKSprite;
class TGKSpriteMgr;

using TGKSpriteMoved = std::function<void(TGKSprite* Sprite)>;
using TGKAnimationEnd = std::function<void(TGKSprite* Sprite)>;

// The frames of one direction.
struct TGKFrameSequence {
    int32_t Delay = 0;                // milliseconds from one frame to the next
    int32_t Count = 0;                // frames in use, 1..32
    std::array<int32_t, 32> Frames{}; // image indices
};

class TGKAnimation {
  public:
    TGKAnimation(std::string name, bool loop) : Name(std::move(name)), Loop(loop) {}

    // Gives all 32 directions the same sequence (1..32 frames); a later call replaces them.
    void SetFrames(int32_t Delay, std::span<const uint16_t> Frames);
    void SetFrames(int32_t Delay, std::initializer_list<uint16_t> Frames) {
        SetFrames(Delay, std::span<const uint16_t>(Frames.begin(), Frames.size()));
    }
    bool HasSequence(int32_t Direction) const;
    int32_t FrameImage(int32_t Direction, int32_t Frame) const;
    int32_t SequenceDelay(int32_t Direction) const;
    int32_t SequenceCount(int32_t Direction) const;

    std::string Name;
    bool Loop;
    std::array<std::unique_ptr<TGKFrameSequence>, 32> Sequences;
};

class TGKAnimations {
  public:
    // Appends an animation with all slots empty and returns its index.
    int32_t Add(const std::string& Name, bool Loop);
    // A bad index raises std::out_of_range.
    TGKAnimation& Items(int32_t Index) { return *FItems.at(static_cast<size_t>(Index)); }
    const TGKAnimation& Items(int32_t Index) const {
        return *FItems.at(static_cast<size_t>(Index));
    }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Clear() { FItems.clear(); }

  private:
    std::vector<std::unique_ptr<TGKAnimation>> FItems;
};

class TGKSprites {
  public:
    explicit TGKSprites(TGKSpriteMgr* manager) : Manager(manager) {}

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // A bad index raises std::out_of_range.
    TGKSprite* Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    // Appends at the end of the list and returns the new index.
    int32_t Add(std::unique_ptr<TGKSprite> Sprite);
    // Frees the sprite and closes the gap. The game frees Data itself first.
    void Delete(int32_t Index);
    void Clear();
    // True when sprites A and B are both enabled and their current frame images, placed at
    // (X1, Y1) and (X2, Y2), share a position where both are opaque.
    bool Collide(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t A, int32_t B) const;

    TGKSpriteMgr* Manager;

  private:
    std::vector<std::unique_ptr<TGKSprite>> FItems;
};

class TGKSpriteMgr {
  public:
    TGKSpriteMgr();
    ~TGKSpriteMgr();

    TGKScreen* GKScreen = nullptr;

    TGKSpriteMoved OnSpriteMoved;
    TGKAnimationEnd OnAnimationEnd;

    // Declared before Sprites so that the sprites go first when the manager is destroyed.
    TGKAnimations Animations;
    TGKSprites Sprites;

    // Component notification: the bound screen is going away.
    void ScreenRemoved() { GKScreen = nullptr; }

    // Moves every enabled sprite once, all with the same tick, in ascending index order.
    void MoveSprites();
    // Draws the visible sprites of one layer, highest index first (lowest ends in front).
    void DrawSprites(int32_t Layer);
};

// A figure. Positions and speeds are 16.16 fixed point; the pixel coordinate is the signed
// upper half.
class TGKSprite {
  public:
    virtual ~TGKSprite() = default;
    virtual void Move(uint32_t Tick) = 0;

    TGKSpriteMgr* Manager = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t SpeedX = 0;
    int32_t SpeedY = 0;
    int32_t MaxSpeed = 0;
    int32_t Speed = 0;
    int32_t MinSpeed = 0;
    int32_t Acceleration = 0;
    int32_t Deceleration = 0;
    TRect Limits{};
    bool Frozen = false;
    std::array<uint8_t, 4> LimitActions{};
    int32_t Kind = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = false;
    bool Enabled = false;
    int32_t Animation = 0;
    int32_t Direction = 0;
    int32_t Sequence = 0;
    int32_t Frame = 0;
    int32_t FrameCount = 0;
    uint32_t LastFrameTime = 0;
    int32_t FrameDelay = 0;
    bool Accelerating = false;
    TGKSprite* Follower = nullptr;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    bool Animating = false;
    // The game's data for this figure; the engine never reads it. The game frees it before it
    // deletes the sprite.
    std::unique_ptr<TObject> Data;
    int32_t Layer = 0;

    // Integer part, plus 1 when the fraction is one half or more.
    int16_t GetX() const { return PixelOf(X); }
    int16_t GetY() const { return PixelOf(Y); }
    // V becomes the integer part; the fraction is cleared.
    void SetX(int16_t V) { X = FixedOf(V); }
    void SetY(int16_t V) { Y = FixedOf(V); }
    void SetSpeedX(double R);
    void SetSpeedY(double R);
    void SetMinSpeed(double R);
    void SetMaxSpeed(double R);
    void SetAcceleration(double R);
    void SetDeceleration(double R);
    double GetSpeed() const;
    void SetSpeed(double R);
    void SetLimitActions(uint8_t Code);
    void SetAnimation(int32_t A);
    void SetDirection(int32_t D);
    void Animate(uint32_t Tick);
    // Asked at every move: a sprite at its top speed already (every figure of the game, which
    // the engine itself never moves) returns at once.
    void Accelerate() {
        if (Speed != MaxSpeed) SpeedUp();
    }
    void Hide() { Visible = false; }
    void Disable() { Enabled = false; }
    void MoveFollower(int32_t DX, int32_t DY) {
        if (!Follower) return;
        Follower->X = AddFixed(Follower->X, DX);
        Follower->Y = AddFixed(Follower->Y, DY);
    }

  protected:
    // The base initialisation; Manager must be set first.
    void InitSprite();

  private:
    void SpeedUp();
    static int16_t PixelOf(int32_t fixed) {
        return static_cast<int16_t>((fixed >> 16) + ((fixed & 0xFFFF) >= 0x8000 ? 1 : 0));
    }
    static int32_t FixedOf(int16_t pixel) {
        return static_cast<int32_t>(static_cast<uint32_t>(pixel) << 16);
    }
    void RecomputeVelocity();
    void TakeFrameSize();
};
