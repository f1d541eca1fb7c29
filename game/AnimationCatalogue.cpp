#include "game/AnimationCatalogue.h"

#include <vector>

namespace {

std::vector<uint16_t> Range(uint16_t first, uint16_t last) {
    std::vector<uint16_t> frames;
    for (uint16_t i = first; i <= last; ++i) frames.push_back(i);
    return frames;
}

void AddAnimation(TGKAnimations& animations, const char* name, bool loop, int32_t delay,
                  const std::vector<uint16_t>& frames) {
    animations.Items(animations.Add(name, loop)).SetFrames(delay, frames);
}

} // namespace

void BuildAnimationCatalogue(TGKAnimations& animations) {
    AddAnimation(animations, "AimCursor", true, 200, {2, 3, 4, 5, 6, 5, 4, 3, 2});
    AddAnimation(animations, "Dot", true, 99999, {7});
    AddAnimation(animations, "GrossRechts", true, 30, Range(8, 39));
    AddAnimation(animations, "GrossLinks", true, 30, Range(40, 71));
    AddAnimation(animations, "MittelLinks", true, 30, Range(136, 167));
    AddAnimation(animations, "MittelRechts", true, 30, Range(168, 199));
    AddAnimation(animations, "KleinLinks", true, 30, Range(72, 103));
    AddAnimation(animations, "KleinRechts", true, 30, Range(104, 135));
    AddAnimation(animations, "GanzKleinLinks", true, 30, Range(200, 231));
    AddAnimation(animations, "GanzKleinRechts", true, 30, Range(232, 263));
    AddAnimation(animations, "Bubble1", true, 300, {267});
    AddAnimation(animations, "Bubble2", true, 300, {268});
    AddAnimation(animations, "Bubble3", true, 300, {269, 270});
    AddAnimation(animations, "Bubble4", true, 300, {270, 271, 272, 271});
    AddAnimation(animations, "Bubble5", true, 300, {272, 273, 274, 275, 274, 273});
    AddAnimation(animations, "Bubble6", true, 300, {274, 275, 276, 277, 276, 275});
    AddAnimation(animations, "Bubble7", true, 300, {276, 277, 278, 279, 278, 277});
    AddAnimation(animations, "Bubble8", true, 300, {278, 279, 280, 279});
    // The glyphs of the digits and letters, one image each.
    for (uint16_t i = 0; i <= 35; ++i) AddAnimation(animations, "", true, 0, {static_cast<uint16_t>(282 + i)});
    AddAnimation(animations, "UBoot", true, 40, Range(342, 352));
    AddAnimation(animations, "TGrossRechts", false, 60, Range(353, 362));
    AddAnimation(animations, "TGrossLinks", false, 60, Range(363, 372));
    AddAnimation(animations, "TMittelLinks", false, 60, Range(373, 382));
    AddAnimation(animations, "TMittelRechts", false, 60, Range(383, 392));
    AddAnimation(animations, "TKleinLinks", false, 60, Range(393, 402));
    AddAnimation(animations, "TKleinRechts", false, 60, Range(403, 412));
    AddAnimation(animations, "TGanzKleinLinks", false, 60, Range(413, 422));
    AddAnimation(animations, "TGanzKleinRechts", false, 60, Range(423, 432));
    // The punctuation glyphs.
    for (uint16_t i = 0; i <= 22; ++i) AddAnimation(animations, "", true, 0, {static_cast<uint16_t>(318 + i)});
}
