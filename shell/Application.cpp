/*
 * Passes the backend's waiting events to whichever handlers are set, then gives the idle handler
 * one call per turn. Run repeats such turns until FTerminated is set. Messages come first in each
 * turn, so a close request takes effect before more idle work starts.
 */
#include "shell/Application.h"

#include <exception>

void TApplication::ProcessMessages() {
    engine::Event event;
    while (FBackend.pollEvent(event)) {
        switch (event.type) {
        case engine::Event::Type::Character:
            if (OnKeyPress) {
                // The handler gets a reference to this local copy, so a change it makes to the key
                // goes no further.
                char key = static_cast<char>(event.character);
                OnKeyPress(key);
            }
            break;
        case engine::Event::Type::MouseDown:
            if (OnMouseDown) OnMouseDown(event.button);
            break;
        case engine::Event::Type::Wheel:
            if (OnMouseWheel) OnMouseWheel(event.wheelSteps);
            break;
        case engine::Event::Type::Quit:
            if (OnCloseRequest)
                OnCloseRequest();
            else
                Terminate();
            break;
        case engine::Event::Type::KeyDown:
            if (OnKeyDown) OnKeyDown(event.character);
            break;
        case engine::Event::Type::PadRemoved:
            if (OnPadRemoved) OnPadRemoved();
            break;
        case engine::Event::Type::FocusLost:
        case engine::Event::Type::FocusGained:
            if (OnFocusChange) OnFocusChange(event.type == engine::Event::Type::FocusGained);
            break;
        }
    }
    // The backend's quit flag counts as well as a Quit event; once the loop is ending, the close
    // handler is not asked again.
    if (FBackend.quitRequested() && !FTerminated) {
        if (OnCloseRequest)
            OnCloseRequest();
        else
            Terminate();
    }
}

void TApplication::RunOnce() {
    ProcessMessages();
    if (FTerminated) return;
    // Reset each turn, so a handler that throws before setting it is called again without the
    // sleep.
    bool done = false;
    try {
        if (OnIdle) OnIdle(done);
    } catch (const std::exception&) {
        // The exception hook: neither beeps nor logs; the loop goes on at the next idle.
        ++FDroppedExceptions;
    }
    // A handler that says it is done lets the loop rest until something happens.
    if (done && !FTerminated) FBackend.sleepMs(10);
}

void TApplication::Run() {
    while (!FTerminated) RunOnce();
}
