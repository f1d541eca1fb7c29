// The settings file "Zandrel.ini" in the files folder (platform/FilesFolder.h chooses it).
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"

#include <cstdio>

std::string TAAForm::SettingsFileName() const {
    return FFilesDir + kSettingsFileName;
}

void TAAForm::LoadSettings() {
    GameSettings settings = ReadSettings(SettingsFileName(), FPlayerName);
    FPlayerName = std::move(settings.playerName);
    FRememberedDisplay = settings.display;
    FRumble = settings.rumble;
    const LanguageChoice choice = ChooseLanguage(Application.LanguageChoice, settings.language,
                                                 Application.PreferredLanguages);
    for (const std::string& complaint : choice.complaints)
        std::fprintf(stderr, "Zandrel: %s\n", complaint.c_str());
    FLanguage = choice.language;
}

// An unwritable folder loses only this run's settings: the old file stays as it was, and the
// player learns why on standard error.
void TAAForm::SaveSettings() {
    if (!savesSettings) return;
    WriteSettings(SettingsFileName(), {FPlayerName, GKScreen.DisplayMode()});
}
