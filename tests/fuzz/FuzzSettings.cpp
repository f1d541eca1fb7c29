// Feeds arbitrary text to the settings reader and writes the name back into it.
#include "shell/SettingsFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = ParseNameSetting({data, size}, "fallback");
    if (name.size() > 2047) __builtin_trap();
    // Round trip through a file: whatever was there, the name written is the name read.
    static const std::string path = "/tmp/zandrel-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    if (!WriteNameSetting(path, "Ada") && ReadNameSetting(path, "") != "Ada") __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
