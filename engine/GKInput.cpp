#include "engine/GKInput.h"

#include "engine/Exception.h"

bool TGKInput::IsKeyDown(int virtualKey) {
    FBackend.pumpEvents();
    // The screens poll keys in blocking loops; a quit request unwinds them from here.
    if (FBackend.quitRequested()) throw EQuitRequested();
    return FAcquired && FBackend.isKeyDown(virtualKey);
}
