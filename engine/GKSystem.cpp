/*
 * Sleeps first, then throws EQuitRequested if the backend has a quit pending.
 */
#include "engine/GKSystem.h"

#include "engine/Exception.h"

void TGKSystem::Sleep(uint32_t milliseconds) {
    FBackend.sleepMs(milliseconds);
    if (FBackend.quitRequested()) throw EQuitRequested();
}
