#pragma once
// The application object: the message loop that calls the idle handler whenever no window
// message is waiting, the message handling itself, and the exception hook that drops an error
// escaping an idle call so the loop simply goes on.
#include "engine/Backend.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TApplication {
  public:
    explicit TApplication(engine::Backend& backend) : FBackend(backend) {}

    std::string Title;
    // The idle event; a handler that leaves Done False is called again at once.
    std::function<void(bool& Done)> OnIdle;
    // Typed characters, seen first by the main window (key preview). Windows-1252.
    std::function<void(char& Key)> OnKeyPress;
    // The display's mouse-down hook, and its hook for the mouse wheel's notches (up positive).
    std::function<void(engine::MouseButtonCode Button)> OnMouseDown;
    std::function<void(int32_t Steps)> OnMouseWheel;
    // The main window was asked to close (window close button, Alt+F4, a signal).
    std::function<void()> OnCloseRequest;
    // A key the round uses as a button pressed (Ctrl, Enter, R, a game controller's button),
    // by its virtual-key code; and a game controller unplugged.
    std::function<void(int Key)> OnKeyDown;
    std::function<void()> OnPadRemoved;
    // The main window lost the focus or was minimised (false), or got the focus back (true).
    std::function<void(bool Focused)> OnFocusChange;

    // The entry point's explicit choice of full screen or window (the command line); it wins
    // over the choice remembered in the settings file. Unset: the remembered choice holds.
    std::optional<bool> FullscreenChoice;
    // The entry point's language (the command line's --language, as given), which wins over
    // the settings file; and the languages the player prefers in the system, best first, for
    // when neither names one (shell/Language.h).
    std::optional<std::string> LanguageChoice;
    std::vector<std::string> PreferredLanguages;

    // Handles every pending window message.
    void ProcessMessages();
    // Runs the loop until Terminate.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // How many errors the exception hook has dropped.
    int DroppedExceptions() const { return FDroppedExceptions; }

    // One turn of the loop: messages, then one idle call under the exception hook.
    void RunOnce();

    engine::Backend& Backend() { return FBackend; }

  private:
    engine::Backend& FBackend;
    bool FTerminated = false;
    int FDroppedExceptions = 0;
};
