#include "sprites/gkspts.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<int32_t, 32> MakeDirectionTable(bool xAxis) {
    // round(65536 x sin(d x 11.25 deg)) for d = 0..8; the other quadrants follow by symmetry.
    constexpr int32_t kSine[9] = {0, 12785, 25080, 36410, 46341, 54491, 60547, 64277, 65536};
    std::array<int32_t, 32> table{};
    for (int d = 0; d < 32; ++d) {
        const int q = d % 16;
        const int32_t sine = q <= 8 ? kSine[q] : kSine[16 - q];
        const int32_t x = d < 16 ? sine : -sine;
        const int c = (d + 8) % 32; // cos(a) = sin(a + 90 deg)
        const int qc = c % 16;
        const int32_t cosine = (qc <= 8 ? kSine[qc] : kSine[16 - qc]) * (c < 16 ? 1 : -1);
        table[d] = xAxis ? x : -cosine;
    }
    return table;
}

const TGKFrameSequence& SequenceOf(const TGKAnimation& animation, int32_t direction) {
    if (!animation.HasSequence(direction))
        throw std::out_of_range("no frame sequence for direction " + std::to_string(direction));
    return *animation.Sequences[static_cast<size_t>(direction)];
}

} // namespace

const std::array<int32_t, 32> DirectionX = MakeDirectionTable(true);
const std::array<int32_t, 32> DirectionY = MakeDirectionTable(false);

int32_t RoundHalfEvenOfLarge(double r) {
    // Values beyond 64 bits (and NaN) must not reach the undefined float-to-int conversion.
    const double rounded = std::nearbyint(r);
    if (std::isnan(rounded)) return 0;
    if (std::fabs(rounded) >= 9.2e18)
        return rounded > 0 ? std::numeric_limits<int32_t>::max()
                           : std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rounded)));
}

namespace {

// A speed in pixels a frame as the sprites keep it: 16.16 fixed point.
int32_t ToFixed(double R) {
    return RoundHalfEven(R * 65536.0);
}

} // namespace

// --- TGKAnimation ---------------------------------------------------------------------------

void TGKAnimation::SetFrames(int32_t Delay, std::span<const uint16_t> Frames) {
    const size_t count = std::min<size_t>(Frames.size(), 32);
    for (auto& sequence : Sequences) {
        if (!sequence) sequence = std::make_unique<TGKFrameSequence>();
        sequence->Count = static_cast<int32_t>(count);
        sequence->Delay = Delay;
        for (size_t i = 0; i < count; ++i) sequence->Frames[i] = Frames[i];
    }
}

bool TGKAnimation::HasSequence(int32_t Direction) const {
    return Direction >= 0 && Direction < 32 && Sequences[static_cast<size_t>(Direction)] != nullptr;
}

// A bad direction or frame is a caller error; it raises instead of reading stray memory.
int32_t TGKAnimation::FrameImage(int32_t Direction, int32_t Frame) const {
    return SequenceOf(*this, Direction).Frames.at(static_cast<size_t>(Frame));
}

int32_t TGKAnimation::SequenceDelay(int32_t Direction) const {
    return SequenceOf(*this, Direction).Delay;
}

int32_t TGKAnimation::SequenceCount(int32_t Direction) const {
    return SequenceOf(*this, Direction).Count;
}

int32_t TGKAnimations::Add(const std::string& Name, bool Loop) {
    FItems.push_back(std::make_unique<TGKAnimation>(Name, Loop));
    return Count() - 1;
}

// --- TGKSprites -----------------------------------------------------------------------------

int32_t TGKSprites::Add(std::unique_ptr<TGKSprite> Sprite) {
    FItems.push_back(std::move(Sprite));
    return Count() - 1;
}

void TGKSprites::Delete(int32_t Index) {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("sprite index " + std::to_string(Index));
    FItems.erase(FItems.begin() + Index);
}

void TGKSprites::Clear() {
    FItems.clear();
}

bool TGKSprites::Collide(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t A,
                         int32_t B) const {
    const TGKSprite* a = Items(A);
    const TGKSprite* b = Items(B);
    if (!a->Enabled || !b->Enabled) return false;
    TGKScreen* screen = Manager ? Manager->GKScreen : nullptr;
    if (!screen) return false;
    const auto& animations = Manager->Animations;
    const TGKSurface& imageA =
        screen->ImageSurface(animations.Items(a->Animation).FrameImage(a->Sequence, a->Frame));
    const TGKSurface& imageB =
        screen->ImageSurface(animations.Items(b->Animation).FrameImage(b->Sequence, b->Frame));
    return SurfacesCollide(imageA, X1, Y1, imageB, X2, Y2);
}

// --- TGKSpriteMgr ---------------------------------------------------------------------------

TGKSpriteMgr::TGKSpriteMgr() : Sprites(this) {}

TGKSpriteMgr::~TGKSpriteMgr() {
    Sprites.Clear();
    Animations.Clear();
}

void TGKSpriteMgr::MoveSprites() {
    // The key codes would go to the screen's input component; the game attaches none.
    const uint32_t tick = GKScreen ? GKScreen->GetTickCount() : 0;
    // Sprites appended by a handler wait for the next pass. The bound also holds if a handler
    // deleted sprites against the rules.
    const int32_t count = Sprites.Count();
    for (int32_t i = 0; i < count && i < Sprites.Count(); ++i) {
        TGKSprite* sprite = Sprites.Items(i);
        if (sprite->Enabled) sprite->Move(tick);
    }
}

void TGKSpriteMgr::DrawSprites(int32_t Layer) {
    if (!GKScreen) return;
    TGKSurface& back = GKScreen->BackSurface();
    // A page nobody sees: looking up every figure's picture would be all the work.
    if (!back.Drawing()) return;
    for (int32_t i = Sprites.Count() - 1; i >= 0; --i) {
        const TGKSprite* sprite = Sprites.Items(i);
        if (!sprite->Visible || sprite->Layer != Layer) continue;
        const int32_t image =
            Animations.Items(sprite->Animation).FrameImage(sprite->Sequence, sprite->Frame);
        back.Draw(sprite->GetX() - sprite->OffsetX, sprite->GetY() - sprite->OffsetY,
                  GKScreen->ImageSurface(image), true);
    }
}

// --- TGKSprite ------------------------------------------------------------------------------

void TGKSprite::InitSprite() {
    OffsetX = 0;
    OffsetY = 0;
    Animating = true;
    Enabled = true;
    Visible = true;
    SpeedX = 0;
    SpeedY = 0;
    LastFrameTime = 0;
    FrameCount = 0;
    Frame = 0;
    SetAcceleration(0);
    SetDeceleration(0);
    SetSpeed(0);
    SetMinSpeed(0);
    SetMaxSpeed(0);
    Accelerating = true;
    Direction = 0;
    Sequence = 0;
    Animation = 0;
    Follower = nullptr;
    if (Manager && Manager->GKScreen) Limits = Manager->GKScreen->ClipRect();
}

void TGKSprite::SetSpeedX(double R) {
    SpeedX = ToFixed(R);
}
void TGKSprite::SetSpeedY(double R) {
    SpeedY = ToFixed(R);
}
void TGKSprite::SetMinSpeed(double R) {
    MinSpeed = ToFixed(R);
}
void TGKSprite::SetMaxSpeed(double R) {
    MaxSpeed = ToFixed(R);
}
void TGKSprite::SetAcceleration(double R) {
    Acceleration = ToFixed(R);
}
void TGKSprite::SetDeceleration(double R) {
    Deceleration = ToFixed(R);
}

double TGKSprite::GetSpeed() const {
    return Speed / 65536.0;
}

void TGKSprite::SetSpeed(double R) {
    Speed = ToFixed(R);
    RecomputeVelocity();
}

void TGKSprite::RecomputeVelocity() {
    const size_t d = static_cast<size_t>(Direction & 31);
    SetSpeedX(GetSpeed() * DirectionX[d] / 65536.0);
    SetSpeedY(GetSpeed() * DirectionY[d] / 65536.0);
}

void TGKSprite::SetLimitActions(uint8_t Code) {
    LimitActions.fill(Code);
}

void TGKSprite::TakeFrameSize() {
    if (!Manager || !Manager->GKScreen) return;
    const int32_t image = Manager->Animations.Items(Animation).FrameImage(Sequence, Frame);
    const TGKSurface& surface = Manager->GKScreen->ImageSurface(image);
    Width = surface.Width();
    Height = surface.Height();
}

void TGKSprite::SetAnimation(int32_t A) {
    if (A == Animation) return;
    // Looked up first: a bad index raises before the sprite is changed.
    const TGKAnimation& animation = Manager->Animations.Items(A);
    Animation = A;
    if (!animation.HasSequence(Direction)) Direction = 0;
    SetDirection(Direction);
}

void TGKSprite::SetDirection(int32_t D) {
    Direction = D;
    const TGKAnimation& animation = Manager->Animations.Items(Animation);
    if (animation.HasSequence(D)) {
        Sequence = D;
        FrameDelay = animation.SequenceDelay(D);
        Frame = 0;
        FrameCount = animation.SequenceCount(D);
        TakeFrameSize();
    }
    RecomputeVelocity();
}

void TGKSprite::Animate(uint32_t Tick) {
    // Unsigned difference: a wrap of the tick does no harm. It is compared with the signed
    // delay in 64 bits, so a negative delay waits for nothing.
    if (int64_t{Tick - LastFrameTime} < int64_t{FrameDelay}) return;
    LastFrameTime = Tick;
    if (Animating) ++Frame;
    if (Frame == FrameCount) {
        if (Manager->Animations.Items(Animation).Loop) {
            Frame = 0;
        } else {
            --Frame;
            if (Manager->OnAnimationEnd) Manager->OnAnimationEnd(this);
            return;
        }
    }
    TakeFrameSize();
}

void TGKSprite::SpeedUp() {
    Speed = AddFixed(Speed, Acceleration);
    if (Speed > MaxSpeed) Speed = MaxSpeed;
    RecomputeVelocity();
}
