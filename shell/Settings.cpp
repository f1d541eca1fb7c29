// The settings file "Zandrel.ini" beside the program.
#include "shell/MainUnit.h"
#include "shell/SettingsFile.h"

std::string TAAForm::SettingsFileName() const { return FProgramDir + "Zandrel.ini"; }

void TAAForm::LoadSettings() { FPlayerName = ReadNameSetting(SettingsFileName(), FPlayerName); }

// An unwritable folder loses only this run's name; the old file stays as it was.
void TAAForm::SaveSettings() { WriteNameSetting(SettingsFileName(), FPlayerName); }
