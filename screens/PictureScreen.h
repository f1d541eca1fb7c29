#pragma once
// The picture-screen sequence shared by the title pictures, name entry and the high score
// table: the picture goes onto the screen while the display palette is black, then the
// palette is raised to the picture's colours.
#include <functional>
#include <string>

class TAAForm;

// Every fade of the screens: 51 palette writes, one per displayed frame.
constexpr int kFadeSteps = 50;

// Drops the presses made on the screen before (TAAForm::ConsumePresses); erases the back buffer
// and flips; sets the picture's palette and draws the picture under
// it; runs DrawOver (texts on the picture, drawn while the picture's palette is in force);
// blacks out the palette, flips, and fades in to the picture's colours.
void ShowPictureScreen(TAAForm& form, const std::string& name,
                       const std::function<void()>& drawOver);
