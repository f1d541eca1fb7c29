// Feeds arbitrary text to the settings reader and writes the settings back into it.
#include "shell/SettingsFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GameSettings parsed = ParseSettings(text, "fallback");
    if (parsed.playerName.size() > 2047) __builtin_trap();

    // Round trip through a file: whatever was there, what is written is what is read.
    static const std::string path = "/tmp/zandrel-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const GameSettings written{"Ada", platform::DisplayMode{false, 800, 600}};
    if (WriteSettings(path, written)) {
        const GameSettings read = ReadSettings(path, "");
        if (read.playerName != "Ada" || read.display != written.display) __builtin_trap();
        // Text without sections only gains the two new sections at its end.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream after;
        after << in.rdbuf();
        if (text.find('[') == std::string::npos && after.str().compare(0, size, text) != 0)
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
