#include "shell/SettingsFile.h"

#include "platform/AtomicFile.h"

// Debian ships SimpleIni with its template bodies behind SI_IMPLEMENTATION; this is the one
// translation unit that uses it, so it takes the bodies here and needs no library.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <vector>

namespace {

constexpr const char* kSection = "Zandrel";
constexpr const char* kNameKey = "Name";
constexpr size_t kMaxNameRead = 2047;
// A settings file is a few lines; we read no more than this of whatever lies there.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Windows-1252 text kept byte for byte, written as "Name=value" the way Windows writes
// profile files.
class SettingsIni : public CSimpleIniA {
public:
    SettingsIni() : CSimpleIniA(/*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false) {
        SetSpaces(false);
    }
};

// SimpleIni ends lines with CR LF when it is built for Windows. The file is written the same,
// byte for byte, on every system: lines end in LF, which Windows' profile functions read too.
std::string WithLineFeedEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

bool LoadIni(CSimpleIniA& ini, std::span<const uint8_t> text) {
    return ini.LoadData(reinterpret_cast<const char*>(text.data()), text.size()) >= 0;
}

} // namespace

std::string ParseNameSetting(std::span<const uint8_t> iniText, const std::string& fallback) {
    SettingsIni ini;
    if (!LoadIni(ini, iniText)) return fallback;
    const char* value = ini.GetValue(kSection, kNameKey, nullptr);
    return value ? std::string(value).substr(0, kMaxNameRead) : fallback;
}

std::string ReadNameSetting(const std::string& path, const std::string& fallback) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, kMaxSettingsBytes)) return fallback;
    return ParseNameSetting(bytes, fallback);
}

bool WriteNameSetting(const std::string& path, const std::string& name) {
    SettingsIni ini;
    std::vector<uint8_t> bytes;
    if (platform::ReadWholeFile(path, bytes, kMaxSettingsBytes)) LoadIni(ini, bytes);
    if (ini.SetValue(kSection, kNameKey, name.c_str()) < 0) return false;
    std::string text;
    if (ini.Save(text) < 0) return false;
    text = WithLineFeedEnds(text);
    return platform::WriteFileAtomically(path, text.data(), text.size());
}
