#pragma once
// The four full-screen pictures shown between rounds, 640 x 480, in German like the game.
#include "assets/Raster.h"

RgbaImage TitlePicture();       // "Title1": the logo with zandrels and bubbles
RgbaImage InstructionPicture(); // "Title2": how to play
RgbaImage NamePicture();        // "Name": the name prompt; the name is typed at (200, 250)
RgbaImage HighScorePicture();   // "HighScore": rows at y = 250 ... 410, names at x = 50, scores at x = 500
