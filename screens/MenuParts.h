#pragma once
// What the options screen and its controls page share: the keyboard's and controllers' asks of
// one pass, the rows of a page, the crosshair drawn as the mouse's pointer over the page, a
// pass's picture put on the screen, and a guard that runs when the page closes, however it
// closes.
#include "assets/Cursor.h"
#include "engine/GKInput.h"
#include "engine/GKScreen.h"
#include "screens/PolledInput.h"
#include "sprites/RectTools.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace menu_parts {

// A page's rows: the panel's width, one below the other from the first's top, each as high.
struct RowLayout {
    int32_t left, right, top, height;
    TRect rect(int row) const {
        const int32_t rowTop = top + row * height;
        return {left, rowTop, right, rowTop + height};
    }
    // The row under a point among `rows`, or -1.
    int at(TPoint point, int rows) const {
        for (int row = 0; row < rows; ++row)
            if (RectContains(rect(row), point)) return row;
        return -1;
    }
};

// Runs its action when the scope ends, also when an exception leaves it (the window closed).
template <class Action> struct AtScopeEnd {
    Action action;
    ~AtScopeEnd() { action(); }
};
template <class Action> AtScopeEnd(Action) -> AtScopeEnd<Action>;

// What the keyboard and the controllers ask on one pass.
struct KeyAsks {
    int rows = 0;          // Up and Down
    int step = 0;          // Left and Right
    bool next = false;     // Enter, A
    bool leave = false;    // Escape, B, Back
    bool steering = false; // a direction is held: it moves the pointer too, which is no mouse
    bool used() const { return rows || step || next || leave; }
};

class KeyPoller {
  public:
    KeyAsks Poll(TGKInput& input) {
        const auto held = [&input](std::initializer_list<int> keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [&input](int key) { return input.IsKeyDown(key); });
        };
        const bool up = held({vk::Up, vk::PadUp, vk::PadStickUp});
        const bool down = held({vk::Down, vk::PadDown, vk::PadStickDown});
        const bool left = held({vk::Left, vk::PadLeft, vk::PadStickLeft});
        const bool right = held({vk::Right, vk::PadRight, vk::PadStickRight});
        KeyAsks asks;
        if (FUp.Step(up)) --asks.rows;
        if (FDown.Step(down)) ++asks.rows;
        if (FLeft.Step(left)) --asks.step;
        if (FRight.Step(right)) ++asks.step;
        asks.next = FEnter.Pressed(held({vk::Return, vk::PadA}));
        asks.leave = FBack.Pressed(held({vk::Escape, vk::PadB, vk::PadBack}));
        asks.steering = up || down || left || right;
        return asks;
    }

  private:
    polled_input::Direction FUp, FDown, FLeft, FRight;
    polled_input::Press FEnter, FBack;
};

// The mouse on a page: where it points, whether its pointer shows, and its click and wheel.
class PointerWatch {
  public:
    explicit PointerWatch(TPoint at) : FAt(at) {}

    // What the mouse did since the last look, the click and the wheel's notches taken from the
    // screen's latches.
    struct Look {
        TPoint at;
        bool clicked = false;
        int32_t notches = 0;
    };
    Look Take(TGKScreen& screen, TPoint pointer, const KeyAsks& asks) {
        // The pointer shows once the mouse moves it. The arrow keys and the stick move it too,
        // unseen: on a page they choose items, and a pointer wandering with them would only
        // distract.
        if (asks.steering || FSteeredBefore || asks.used())
            FShown = false;
        else if (pointer != FAt)
            FShown = true;
        FSteeredBefore = asks.steering;
        FAt = pointer;
        Look look{pointer,
                  screen.MouseButton == static_cast<int32_t>(engine::MouseButtonCode::Left),
                  screen.WheelSteps};
        screen.MouseButton = 0;
        screen.WheelSteps = 0;
        return look;
    }
    bool Shown() const { return FShown; }
    TPoint At() const { return FAt; }

  private:
    TPoint FAt;
    bool FShown = false;
    bool FSteeredBefore = false;
};

// The crosshair cursor in the palette on show: its opaque pixels, placed from its hot spot.
struct CursorPixel {
    int x, y;
    uint8_t index;
};

inline std::vector<CursorPixel> CursorInPalette(const TGKScreen& screen,
                                                const TCursorImage& cursor) {
    std::vector<CursorPixel> pixels;
    for (int y = 0; y < cursor.Height; ++y)
        for (int x = 0; x < cursor.Width; ++x) {
            const uint8_t* rgba = &cursor.Rgba[(static_cast<size_t>(y) * cursor.Width + x) * 4];
            if (rgba[3] >= 128)
                pixels.push_back({x - cursor.HotX, y - cursor.HotY,
                                  screen.MatchColor(rgba[0], rgba[1], rgba[2])});
        }
    return pixels;
}

inline void DrawCursor(TGKSurface& surface, TPoint at, const std::vector<CursorPixel>& cursor) {
    for (const CursorPixel& pixel : cursor) {
        const int x = at.X + pixel.x, y = at.Y + pixel.y;
        if (x >= 0 && x < surface.Width() && y >= 0 && y < surface.Height())
            surface.Row(y)[x] = pixel.index;
    }
}

// Puts one pass of a page on the screen: drawn afresh over `backdrop` when it changed (and kept
// in `composed` for the passes after), else the kept picture; the crosshair over it where the
// mouse shows; then flipped.
template <class DrawPage>
void PresentPage(TGKScreen& screen, bool changed, const TGKSurface& backdrop, TGKSurface& composed,
                 DrawPage drawPage, const PointerWatch& mouse,
                 const std::vector<CursorPixel>& cursor) {
    if (changed) {
        screen.BackSurface().Draw(0, 0, backdrop, false);
        drawPage();
        composed.Draw(0, 0, screen.BackSurface(), false);
    } else {
        screen.BackSurface().Draw(0, 0, composed, false);
    }
    if (mouse.Shown()) DrawCursor(screen.BackSurface(), mouse.At(), cursor);
    screen.Flip();
}

} // namespace menu_parts
