// The settings file "Zandrel.ini" in the files folder (shell/FilesFolder.h).
#include "platform/AtomicFile.h"
#include "shell/FilesFolder.h"
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"

#include <cstdio>

std::string TAAForm::SettingsFileName() const {
    return FFilesDir + kSettingsFileName;
}

void TAAForm::LoadSettings() {
    FPlayerName = ReadNameSetting(SettingsFileName(), FPlayerName);
}

// A failed write loses only this run's name: the old file stays as it was, and the player
// learns why on standard error.
void TAAForm::SaveSettings() {
    if (const std::error_code error = WriteNameSetting(SettingsFileName(), FPlayerName))
        std::fprintf(stderr, "Zandrel: %s\n",
                     platform::WriteFailureText(SettingsFileName(), error).c_str());
}
