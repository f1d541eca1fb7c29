// Which figures enter the scene, where, in which depth layer and how fast. The random draws
// come in a fixed order, so a seeded round replays exactly.
#include "game/AnimationCatalogue.h"
#include "game/LayerScroll.h"
#include "shell/MainUnit.h"

namespace {

// A swimmer's settings by its animation.
struct SwimmerKind {
    int32_t kind;
    int32_t layer;
    int32_t step;         // +1 swims right, -1 left
    int32_t intervalDraw; // Interval = (Random(n) + 1) / 10; 0 for the submarine's fixed 0.2
    int32_t bottomMargin; // top edge = Random(480 - margin [- first-frame height])
    bool marginTakesHeight;
};

SwimmerKind SwimmerFor(int32_t animation) {
    switch (animation) {
    case anim::GrossRechts: return {fkGross, 4, +1, 2, 28, true};
    case anim::GrossLinks: return {fkGross, 4, -1, 2, 28, true};
    case anim::MittelLinks: return {fkMittel, 3, -1, 3, 28, false};
    case anim::MittelRechts: return {fkMittel, 3, +1, 3, 28, false};
    case anim::KleinLinks: return {fkKlein, 2, -1, 5, 28, false};
    case anim::KleinRechts: return {fkKlein, 2, +1, 5, 28, false};
    case anim::GanzKleinLinks: return {fkGanzKlein, 1, -1, 7, 128, false};
    case anim::GanzKleinRechts: return {fkGanzKlein, 1, +1, 7, 128, false};
    default: return {fkUBoot, 2, +1, 0, 128, false};
    }
}

constexpr double kSubmarineInterval = 0.2;
constexpr int32_t kMinCountdown = 50; // frames a new swimmer keeps level: 50 ... 549
constexpr int32_t kCountdownDraw = 500;

// Bubble1 and Bubble2 rise far back, Bubble5 in front of the ground, Bubble6 ... 8 nearest.
int32_t BubbleLayer(int32_t animation) {
    constexpr int32_t kLayers[8] = {1, 1, 2, 3, 4, 5, 5, 5};
    return kLayers[animation - anim::Bubble1];
}

} // namespace

int32_t TAAForm::AddSprite(int32_t Kind, int32_t X, int32_t Y, int32_t Animation) {
    auto sprite = std::make_unique<TGKSimpleSprite>(&GKSpriteMgr, Kind, static_cast<int16_t>(X),
                                                    static_cast<int16_t>(Y), 0, Animation);
    // A random first frame, so that figures of one animation do not move in step.
    sprite->Frame = Random(sprite->FrameCount);
    return GKSpriteMgr.Sprites.Add(std::move(sprite));
}

void TAAForm::SpawnZandrel() {
    // Two stages make the tiny zandrels the most common; 10 stands for the submarine.
    int32_t animation;
    if (Random(4) == 1) {
        animation = anim::GrossRechts + Random(9);
    } else {
        animation = anim::GrossRechts + Random(8);
        if (Random(3) == 1) animation = anim::GanzKleinLinks + Random(2);
    }
    if (animation == anim::GanzKleinRechts + 1) animation = anim::UBoot;
    if (animation != anim::UBoot) ++FSwimmerCount; // the submarine is not counted

    const SwimmerKind swimmer = SwimmerFor(animation);
    const double interval =
        swimmer.intervalDraw > 0 ? (Random(swimmer.intervalDraw) + 1) / 10.0 : kSubmarineInterval;

    TGKSprite& sprite = *GKSpriteMgr.Sprites.Items(AddSprite(swimmer.kind, 0, 0, animation));
    // OutOfView needs the layer for its scroll, so it is set before the column is drawn.
    sprite.Layer = swimmer.layer;

    // Draw columns across the layer's picture until one lies out of view.
    const int32_t pictureWidth = PictureWidth(GKBackground, swimmer.layer - 1);
    const int32_t scroll = LayerScroll(swimmer.layer);
    // With the game's pictures and the view kept within the world there always is such a
    // column; without one the drawing would never end, so then the first draw is kept.
    const bool hiddenColumnExists = scroll >= 1 || scroll + FScreenWidth + 1 <= pictureWidth - 1;
    int32_t x;
    do {
        x = Random(pictureWidth + sprite.Width) - sprite.Width;
    } while (hiddenColumnExists && !OutOfView(x, sprite));
    sprite.SetX(static_cast<int16_t>(x));

    const int32_t topRange =
        FWorld.Bottom - swimmer.bottomMargin - (swimmer.marginTakesHeight ? sprite.Height : 0);
    sprite.SetY(static_cast<int16_t>(Random(topRange)));

    auto data = std::make_unique<TSpriteData>(swimmer.step, interval);
    data->Counter = kMinCountdown + Random(kCountdownDraw);
    sprite.Data = std::move(data);
}

bool TAAForm::OutOfView(int32_t X, const TGKSprite& Sprite) {
    const int32_t screenX = X - LayerScroll(Sprite.Layer);
    return screenX + Sprite.Width < 0 || screenX > FScreenWidth;
}

void TAAForm::SpawnBubble(int32_t X, int32_t Y) {
    if (Y == kRandomPlace) Y = FWorld.Bottom; // just below the scene

    int32_t animation = anim::Bubble1;
    if (Random(5) == 1)
        animation = anim::Bubble1 + Random(8);
    else if (Random(3) == 1)
        animation = anim::Bubble1 + Random(4);
    const int32_t layer = BubbleLayer(animation);

    // Layer 5 has no picture of its own; its bubbles spread across the front picture.
    if (X == kRandomPlace) X = Random(PictureWidth(GKBackground, layer <= 4 ? layer - 1 : 3));

    TGKSprite& sprite = *GKSpriteMgr.Sprites.Items(AddSprite(fkBubble, X, Y, animation));
    sprite.Layer = layer;

    // Farther bubbles rise more slowly; the nearest ones climb 2 ... 4 pixels every frame.
    switch (layer) {
    case 1: sprite.Data = std::make_unique<TSpriteData>(-1, (Random(6) + 3) / 10.0); break;
    case 2: sprite.Data = std::make_unique<TSpriteData>(-1, (Random(4) + 2) / 10.0); break;
    case 3: sprite.Data = std::make_unique<TSpriteData>(-1, (Random(3) + 1) / 10.0); break;
    case 4: sprite.Data = std::make_unique<TSpriteData>(-1, (Random(2) + 1) / 10.0); break;
    default: sprite.Data = std::make_unique<TSpriteData>(-(Random(3) + 2), 0.1); break;
    }
}
