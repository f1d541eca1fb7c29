// Zandrel: a full-screen arcade shooting game in a layered underwater scene.
#include "platform/EntryPoint.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlBackend.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"

#include <cstdio>
#include <exception>

int main(int, char**) {
    try {
        platform::SdlBackend backend({});
        TApplication Application(backend);
        Application.Title = "Zandrel";
        TAAForm AAForm(Application, platform::ProgramFolder());
        AAForm.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
        return 1;
    }
    return 0;
}
