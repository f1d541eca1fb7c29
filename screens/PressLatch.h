#pragma once
// The presses a screen that looks at held keys would miss while its picture fades in: a key
// seen going down during the fade counts once the picture is up, even when it was let go
// meanwhile. A key already held as the screen began (one that went on from the screen before,
// or was pressed while that one faded out) is no press of this screen; held, it counts as
// held keys always have.
#include "engine/GKInput.h"

#include <algorithm>
#include <vector>

class TPressLatch {
  public:
    // Looks at the keys once: those held now are held from before.
    TPressLatch(TGKInput& input, std::vector<int> keys) : FInput(input), FKeys(std::move(keys)) {
        FDown.resize(FKeys.size());
        FLatched.resize(FKeys.size());
        for (size_t i = 0; i < FKeys.size(); ++i) FDown[i] = FInput.IsKeyDown(FKeys[i]);
    }

    // A key down now that was up at the last look is latched.
    void Look() {
        for (size_t i = 0; i < FKeys.size(); ++i) {
            const bool down = FInput.IsKeyDown(FKeys[i]);
            if (down && !FDown[i]) FLatched[i] = true;
            FDown[i] = down;
        }
    }

    // Whether the key is held now, or was pressed while the picture came up.
    bool Held(int key) { return Latched(key) || FInput.IsKeyDown(key); }
    bool Latched(int key) const {
        const auto at = std::find(FKeys.begin(), FKeys.end(), key);
        return at != FKeys.end() && FLatched[static_cast<size_t>(at - FKeys.begin())];
    }
    // Forgets what was latched: the screen has acted on it (the options opened over it).
    void Clear() { std::fill(FLatched.begin(), FLatched.end(), false); }

  private:
    TGKInput& FInput;
    std::vector<int> FKeys;
    std::vector<bool> FDown, FLatched;
};
