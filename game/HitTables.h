#pragma once
// What a shot does to a figure: which kinds it can hit, the points of each, and the hit
// animation that shows a struck zandrel in its own size and facing.
#include "game/AnimationCatalogue.h"
#include "shell/MainUnit.h"

#include <cstdint>

// Swimming zandrels (kinds 0 ... 4), sinking ones and the cruising submarine stop a shot;
// bubbles, labels and the sinking submarine let it through.
constexpr bool CanBeHit(int32_t kind) {
    return (kind >= fkGross && kind <= fkGanzKlein) || kind == fkSinking || kind == fkUBoot;
}

// The smaller the zandrel, the more it is worth; the submarine costs points.
constexpr int32_t PointsFor(int32_t kind) {
    switch (kind) {
    case fkGross: return 5;
    case fkMittel: return 10;
    case fkKlein: return 15;
    case fkGanzKlein: return 25;
    case fkUBoot: return -25;
    default: return 0;
    }
}

// The hit animations go by catalogue index: their names do not tell size and facing.
constexpr int32_t HitAnimationFor(int32_t animation) {
    switch (animation) {
    case anim::GrossRechts: return 56;
    case anim::GrossLinks: return 55;
    case anim::MittelLinks: return 59;
    case anim::MittelRechts: return 60;
    case anim::KleinLinks: return 57;
    case anim::KleinRechts: return 58;
    case anim::GanzKleinLinks: return 61;
    case anim::GanzKleinRechts: return 62;
    default: return animation;
    }
}
