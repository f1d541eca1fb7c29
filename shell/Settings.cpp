// The settings file "Zandrel.ini" beside the program.
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"

std::string TAAForm::SettingsFileName() const { return FProgramDir + "Zandrel.ini"; }

void TAAForm::LoadSettings() {
    GameSettings settings = ReadSettings(SettingsFileName(), FPlayerName);
    FPlayerName = std::move(settings.playerName);
    FRememberedDisplay = settings.display;
}

// An unwritable folder loses only this run's settings; the old file stays as it was.
void TAAForm::SaveSettings() {
    WriteSettings(SettingsFileName(), {FPlayerName, GKScreen.DisplayMode()});
}
