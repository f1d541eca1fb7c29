// The settings file "Zandrel.ini" beside the program: section "Zandrel", key "Name". Other
// sections, keys and comments are kept as they are.
#include "platform/AtomicFile.h"
#include "shell/MainUnit.h"

#include <SimpleIni.h>

namespace {

constexpr const char* kSection = "Zandrel";
constexpr const char* kNameKey = "Name";
constexpr size_t kMaxNameRead = 2047;
// A settings file is a few lines; anything far bigger is not ours to parse whole.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Windows-1252 text, kept byte for byte.
CSimpleIniA MakeIni() { return CSimpleIniA(/*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false); }

} // namespace

std::string TAAForm::SettingsFileName() const { return FProgramDir + "Zandrel.ini"; }

void TAAForm::LoadSettings() {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(SettingsFileName(), bytes, kMaxSettingsBytes)) return;
    CSimpleIniA ini = MakeIni();
    if (ini.LoadData(reinterpret_cast<const char*>(bytes.data()), bytes.size()) < 0) return;
    const char* value = ini.GetValue(kSection, kNameKey, FPlayerName.c_str());
    FPlayerName = std::string(value ? value : "").substr(0, kMaxNameRead);
}

void TAAForm::SaveSettings() {
    CSimpleIniA ini = MakeIni();
    std::vector<uint8_t> bytes;
    if (platform::ReadWholeFile(SettingsFileName(), bytes, kMaxSettingsBytes))
        ini.LoadData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ini.SetValue(kSection, kNameKey, FPlayerName.c_str());
    std::string text;
    if (ini.Save(text) < 0) return;
    // Written whole or not at all: an unwritable folder loses only this run's name.
    platform::WriteFileAtomically(SettingsFileName(), text.data(), text.size());
}
