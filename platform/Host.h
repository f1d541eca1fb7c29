#pragma once
// What differs between the game as a desktop program and the game inside a web page. The
// program's entry builds one host and hands it to the SDL backend and to the choice of the
// files folder; the game's own code never sees it.
#include "engine/AtomicFile.h"
#include "engine/Backend.h"
#include "engine/OnlineTable.h"

#include <cstdint>
#include <string>

namespace platform {

class Host : public engine::FileChanges {
  public:
    virtual ~Host() = default;

    // True where the game is a canvas in a web page: the page scales the picture and switches
    // to the whole screen, while the game's window stays 640x480 and never changes its mode.
    virtual bool pageOwnsWindow() const = 0;

    // Rests the game for a number of milliseconds. A desktop program sleeps; a page gives the
    // browser the time meanwhile. Returns at once while the program is being closed.
    virtual void rest(uint32_t milliseconds) = 0;

    // What the backend calls right after each present; returns at the game's next 60 Hz slot
    // (never sooner, also on faster displays).
    virtual void afterPresent() = 0;

    // The backend has composed and converted a page (the page's frame-cost figures).
    virtual void frameConverted() {}

    // fileReplaced and fileRemoved (engine::FileChanges): a page writes the game's files
    // through to the browser's storage.

    // The folder the host itself keeps for the game's files, ending in '/'; empty where it
    // keeps none and the files folder is chosen by the usual rules (a desktop).
    virtual std::string storageFolder() const { return {}; }

    // The game's window has closed: the program is ending.
    virtual void windowClosed() {}

    // Where the page owns the window: whether the page shows the game on the whole screen;
    // the player's choice of the whole screen or not, and of how the picture fills the page.
    virtual bool pageFullscreen() const { return false; }
    virtual void showPageFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual void scalePicture(engine::Scaling scaling) { (void)scaling; }

    // Where the page around the game takes typed text itself (a web page's invisible text field,
    // so that a phone shows its keyboard and input methods compose): told while the game takes
    // text, and what was typed since the last look, in UTF-8, Backspace as "\b" and Enter as
    // "\r". A desktop's keyboard comes through SDL alone.
    virtual void textEntry(bool on) { (void)on; }
    virtual std::string takeTypedText() { return {}; }

    // Where the page around the game talks to an online table itself (a web page on a score
    // service's site): the tickets it asks for the game's rounds. Null elsewhere.
    virtual engine::TicketSource* pageTickets() { return nullptr; }
};

} // namespace platform
