// Name entry: the "Name" picture with the player's name and a caret; typing adds characters,
// Backspace held deletes, Enter held ends.
#include "screens/NameChars.h"
#include "screens/PictureScreen.h"
#include "shell/MainUnit.h"

namespace {

constexpr int32_t kNameX = 200;
constexpr int32_t kNameY = 250;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTakenCharacterPauseMs = 20;
constexpr uint32_t kBackspacePauseMs = 80;

} // namespace

void TAAForm::EnterName() {
    // A clean copy of the picture, to draw the name afresh on every pass.
    TGKSurface picture(GKScreen.BackSurface().Width(), GKScreen.BackSurface().Height());
    ShowPictureScreen(*this, "Name", [&] {
        picture.Draw(0, 0, GKScreen.BackSurface(), false);
        DrawOutlinedText(kNameX, kNameY, FPlayerName + "_", kWhite);
    });
    // Whatever was typed before the screen was ready is dropped.
    Application.ProcessMessages();
    FLastKey.clear();

    do {
        // The pages swap on every flip: the back buffer is fetched anew each pass.
        GKScreen.BackSurface().Draw(0, 0, picture, false);
        DrawOutlinedText(kNameX, kNameY, FPlayerName + "_", kWhite);
        GKScreen.Flip();
        Application.ProcessMessages();

        if (!FLastKey.empty() && NameChars[static_cast<uint8_t>(FLastKey[0])]) {
            // A character that does not fit stays in FLastKey until another replaces it.
            if (FPlayerName.size() < MaxNameLength) {
                FPlayerName += FLastKey;
                FLastKey.clear();
            }
            System.Sleep(kTakenCharacterPauseMs);
        }
        if (GKInput.IsKeyDown(vk::Back)) {
            if (!FPlayerName.empty()) FPlayerName.pop_back();
            System.Sleep(kBackspacePauseMs);
        }
    } while (!GKInput.IsKeyDown(vk::Return));

    GKScreen.FadeOut(kFadeSteps);
}
