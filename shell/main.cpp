// Zandrel: a full-screen arcade shooting game in a layered underwater scene.
#include "platform/AtomicFile.h"
#include "platform/EntryPoint.h"
#include "platform/PreferredLanguages.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlBackend.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/FilesFolder.h"
#include "shell/MainUnit.h"

#include <cstdio>
#include <exception>

// The host this build runs in: a web page or a desktop.
#ifdef __EMSCRIPTEN__
#include "platform/web/WebHost.h"
using ThisHost = platform::WebHost;
#else
#include "platform/desktop/DesktopHost.h"
using ThisHost = platform::DesktopHost;
#endif

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    switch (line.action) {
    case CommandLine::Action::ShowHelp: std::fputs(UsageText().c_str(), stdout); return 0;
    case CommandLine::Action::ShowVersion: std::printf("%s\n", VersionText().c_str()); return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "zandrel: unrecognised argument '%s'\n%s", line.refused.c_str(),
                     UsageText().c_str());
        return 2;
    case CommandLine::Action::Play: break;
    }
    try {
        ThisHost host;
        const platform::ReplacedFilesReport filesKept(host);
        const std::string programFolder = platform::ProgramFolder();
        platform::SdlBackend backend(host, {});
        TApplication Application(backend);
        Application.Title = "Zandrel";
        if (line.display != DisplayChoice::Remembered)
            Application.FullscreenChoice = line.display == DisplayChoice::Fullscreen;
        Application.LanguageChoice = line.language;
        Application.PreferredLanguages = platform::PreferredLanguages();
        TAAForm AAForm(Application, programFolder, FindFilesFolder(host, programFolder));
        AAForm.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
        return 1;
    }
    return 0;
}
