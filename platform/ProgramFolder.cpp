#include "platform/ProgramFolder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace platform {

std::string ProgramFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder;
}

} // namespace platform
