#pragma once
// The picture-screen sequence shared by the title pictures, name entry and the high score
// table: the picture goes onto the screen while the display palette is black, then the
// palette is raised to the picture's colours.
#include <cstdint>
#include <functional>
#include <string>

class TAAForm;

// The screens' text colours, red in the lowest byte.
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kYellow = 0x00FFFF; // red and green full
// How long a screen that waits for a key rests between its looks.
inline constexpr uint32_t kPollSleepMs = 10;

// Every fade of the screens: 51 palette writes, one per displayed frame.
constexpr int kFadeSteps = 50;

// Drops the presses made on the screen before (TAAForm::ConsumePresses); erases the back buffer
// and flips; sets the picture's palette and draws the picture under
// it; runs DrawOver (texts on the picture, drawn while the picture's palette is in force);
// blacks out the palette, flips, and fades in to the picture's colours, running WhileFadingIn
// after each step (a screen's TPressLatch looks at its keys there).
void ShowPictureScreen(TAAForm& form, const std::string& name,
                       const std::function<void()>& drawOver,
                       const std::function<void()>& whileFadingIn = {});
