#pragma once
// The game inside a web page (Emscripten): the page sizes the canvas and switches to the whole
// screen (also when the player chooses either in the game's options); rests and frame waits give
// the browser its thread back (Asyncify); the game's files live in a folder kept in IndexedDB; a
// page that goes away ends the game through its normal path, so that the name is saved. The
// browser's side is platform/web/host.js.
#include "platform/AnimationFrameSlots.h"
#include "platform/Host.h"
#include "platform/web/FrameCosts.h"
#include "platform/web/PageTickets.h"

namespace platform {

class WebHost : public Host {
  public:
    // The page reaches the one host of the running game for its performance figures.
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool pageOwnsWindow() const override { return true; }
    void rest(uint32_t milliseconds) override;
    void afterPresent() override;
    void frameConverted() override;
    void fileReplaced(const std::string& path) override;
    void fileRemoved(const std::string& path) override;
    std::string storageFolder() const override;
    void windowClosed() override;
    bool pageFullscreen() const override;
    void showPageFullscreen(bool fullscreen) override;
    void scalePicture(engine::Scaling scaling) override;
    void textEntry(bool on) override;
    std::string takeTypedText() override;
    engine::TicketSource* pageTickets() override { return &FTickets; }

    FrameCosts& frameCosts() { return FFrameCosts; }
    // The host of the running game, or null before it is made and after it is gone.
    static WebHost* Running();

  private:
    AnimationFrameSlots FSlots;
    FrameCosts FFrameCosts;
    PageTickets FTickets;
};

} // namespace platform
