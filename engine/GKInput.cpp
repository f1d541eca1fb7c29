#include "engine/GKInput.h"

#include "engine/Exception.h"

bool TGKInput::IsKeyDown(int virtualKey) {
    FBackend.pumpEvents();
    // The screens poll keys in blocking loops; a quit request unwinds them from here.
    if (FBackend.quitRequested()) throw EQuitRequested();
    return FAcquired && FBackend.isKeyDown(virtualKey);
}

bool TGKInput::AnyKeyDown() {
    FBackend.pumpEvents();
    if (FBackend.quitRequested()) throw EQuitRequested();
    return FAcquired && engine::AnyKeyHeld(FBackend);
}

namespace engine {

bool AnyKeyHeld(Backend& backend) {
    // Every code a key, a mouse button or a controller may stand for.
    for (int virtualKey = 1; virtualKey < 256; ++virtualKey)
        if (backend.isKeyDown(virtualKey)) return true;
    return false;
}

} // namespace engine
