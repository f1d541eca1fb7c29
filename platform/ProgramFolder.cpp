#include "platform/ProgramFolder.h"

#include "engine/FilePath.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string TakeSdlString(char* text) {
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace

std::string ProgramFolder() {
    return TakeSdlString(SDL_GetBasePath());
}

std::string UserDataFolder() {
    return TakeSdlString(SDL_GetPrefPath(nullptr, "zandrel"));
}

bool CanCreateFilesIn(const std::string& folder) {
    if (folder.empty()) return false;
    // A name no one else uses: the clock makes it differ between two games started together,
    // and an existing file of that name is never touched.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path probe =
        engine::FilePath(folder) / (".zandrel-probe-" + std::to_string(stamp));
    std::error_code error;
    if (std::filesystem::exists(probe, error)) return false;
    FILE* file = engine::OpenFile(probe, "wb");
    if (!file) return false;
    std::fclose(file);
    std::filesystem::remove(probe, error);
    return true;
}

} // namespace platform
