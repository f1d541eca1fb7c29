#pragma once
// Lets SDL provide the platform's program entry (WinMain on Windows) around main().
#include <SDL_main.h>
