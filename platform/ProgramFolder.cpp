#include "platform/ProgramFolder.h"

#include "platform/Host.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace platform {

std::string ProgramFolder() {
    // A web page has no program folder to write to; its host keeps a folder for the files.
    if (std::string hostFolder = host::FilesFolder(); !hostFolder.empty()) return hostFolder;
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder;
}

} // namespace platform
