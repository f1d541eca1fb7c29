#pragma once
// The words painted into the full-screen pictures, one table per language. The pictures are
// drawn from one layout (Pictures.cpp); only these words differ between the languages. Every
// text must be given: one left out does not compile (engine/LanguageList.h).
#include "engine/LanguageList.h"

#include <span>

struct PictureWords {
    // "Title1"
    const char* tagline = TextLeftOut();
    const char* pressSpace = TextLeftOut();

    // "Title2", the page that says how to play: the controls in a table, a column for each way
    // of playing, then the points, then the keys that go on from this picture.
    const char* howToPlay = TextLeftOut();
    // the columns' headings
    const char* mouse = TextLeftOut();
    const char* keyboard = TextLeftOut();
    const char* controller = TextLeftOut();
    struct Control {
        const char* action = TextLeftOut();
        const char* mouse = TextLeftOut();
        const char* keyboard = TextLeftOut();
        const char* controller = TextLeftOut();
    };
    Control controls[6]; // aim, shoot, reload, pause, end the round, abandon it
    // A row that is the same for every way of playing, across the columns.
    struct Row {
        const char* action = TextLeftOut();
        const char* how = TextLeftOut();
    };
    Row scroll, time;
    const char* points = TextLeftOut();
    const char* pointsHint = TextLeftOut();
    const char* spaceKey = TextLeftOut();
    const char* start = TextLeftOut(); // on to name entry and the round
    const char* escapeKey = TextLeftOut();
    const char* quit = TextLeftOut();
    // "Title2Daily": a third row, the online table's daily round (D, or a gamepad's X)
    const char* dailyKey = TextLeftOut();
    const char* dailyRound = TextLeftOut();

    // "Name"
    const char* whoHunts = TextLeftOut();
    const char* enterYourName = TextLeftOut();
    const char* nameLabel = TextLeftOut(); // left of the field where the game writes the name
    const char* enterGoesOn = TextLeftOut();
    const char* backspaceDeletes = TextLeftOut();

    // "HighScore"
    const char* bestList = TextLeftOut();
    const char* bestHunters = TextLeftOut();
    const char* nameColumn = TextLeftOut();
    const char* pointsColumn = TextLeftOut(); // above the scores, which the game writes at x = 500
    const char* spaceGoesOn = TextLeftOut();
};

// A language of the pictures: the suffix of its resource names ("Title1" + suffix, from
// kLanguageFacts) and its words. German, the game's own language, comes first and has no
// suffix; the others are drawn in the German pictures' palettes and stored as their differences
// from them.
struct PictureLanguage {
    const char* suffix;
    const PictureWords& words;
};

std::span<const PictureLanguage> PictureLanguages();
