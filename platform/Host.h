#pragma once
// What differs between the game as a desktop program and the game inside a web page. The SDL
// backend and the file helpers ask these; exactly one implementation is compiled in, chosen by
// the build (platform/desktop/Host.cpp or platform/web/Host.cpp), so no code needs target
// switches.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::host {

// True where the game is a canvas in a web page: the page scales the picture and switches to
// the whole screen, while the game's window stays 640x480 and never changes its mode.
extern const bool kPageOwnsWindow;

// Rests the game for a number of milliseconds. A desktop program sleeps; a page gives the
// browser the time meanwhile. Returns at once while the program is being closed.
void Rest(uint32_t milliseconds);

// What the backend calls right after each present; it returns at the game's next 60 Hz slot
// (never sooner, also on faster displays).
std::function<void()> MakeFramePacing();

// Called once a file of the game has been replaced, so that the host keeps it (a page writes it
// through to the browser's storage).
void FileReplaced(const std::string& path);

// The folder where the host wants the game's files, ending in a '/'; empty where they belong
// beside the program (a desktop).
std::string FilesFolder();

// Frame cost measurement for the page's performance figures: the backend calls FrameConverted
// when a page has been composed and converted. A desktop ignores it.
void FrameConverted();

// The game's window has closed: the program is ending.
void WindowClosed();

} // namespace platform::host
