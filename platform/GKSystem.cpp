/*
 * Sleeps through the backend, then throws EQuitRequested if quitting was requested.
 */
#include "platform/GKSystem.h"

#include "platform/Exception.h"

void TGKSystem::Sleep(uint32_t milliseconds) {
    FBackend.sleepMs(milliseconds);
    if (FBackend.quitRequested()) throw EQuitRequested();
}
