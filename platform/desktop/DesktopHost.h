#pragma once
// The game as a desktop program: it owns its window, sleeps its thread, and keeps its files
// where the usual rules put them.
#include "platform/FramePacer.h"
#include "platform/Host.h"

namespace platform {

class DesktopHost : public Host {
  public:
    DesktopHost();

    bool pageOwnsWindow() const override { return false; }
    void rest(uint32_t milliseconds) override;
    void afterPresent() override { FPacer.afterPresent(); }

  private:
    FramePacer FPacer;
};

} // namespace platform
