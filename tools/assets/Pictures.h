#pragma once
// The four full-screen pictures shown between rounds, 640 x 480, drawn from one layout in
// each language of PictureWords.
#include "assets/PictureWords.h"
#include "assets/Raster.h"
#include "assets/TextArt.h"

#include <string>
#include <vector>

// One text of a picture: where its ink landed, and the frame the layout gives it (a panel, a
// column of a panel, or a band of the picture that nothing else uses).
struct PlacedText {
    std::string text;
    Box ink;
    Box frame;
};

struct DrawnPicture {
    RgbaImage image;
    std::vector<PlacedText> texts;
};

DrawnPicture TitlePicture(const PictureWords& words);       // "Title1": the logo with zandrels
DrawnPicture InstructionPicture(const PictureWords& words); // "Title2": how to play
// "Title2Daily": the same with a third row in its panel, the key to the online table's daily
// round; shown instead where the player named an online table.
DrawnPicture DailyInstructionPicture(const PictureWords& words);
// "Name": the name prompt; the game types the name at (200, 250)
DrawnPicture NamePicture(const PictureWords& words);
// "HighScore": the game writes rows at y = 250 ... 410, names at x = 50, scores at x = 500
DrawnPicture HighScorePicture(const PictureWords& words);
