#pragma once
// The words painted into the full-screen pictures, one table per language. The pictures are
// drawn from one layout (Pictures.cpp); only these words differ between the languages.
#include <span>
#include <string>

struct PictureWords {
    // "Title1"
    std::string tagline;
    std::string pressSpace;

    // "Title2", the page that says how to play: the controls in a table, a column for each way
    // of playing, then the points, then the keys that go on from this picture.
    std::string howToPlay;
    std::string mouse, keyboard, controller; // the columns' headings
    struct Control {
        std::string action, mouse, keyboard, controller;
    };
    Control controls[6]; // aim, shoot, reload, pause, end the round, abandon it
    struct Row {
        std::string action, how; // the same for every way of playing: across the columns
    };
    Row scroll, time;
    std::string points;
    std::string pointsHint;
    std::string spaceKey, start; // start: on to name entry and the round
    std::string escapeKey, quit;
    // "Title2Daily": a third row, the online table's daily round (D, or a gamepad's X)
    std::string dailyKey, dailyRound;

    // "Name"
    std::string whoHunts;
    std::string enterYourName;
    std::string nameLabel; // left of the field where the game writes the name
    std::string enterGoesOn;
    std::string backspaceDeletes;

    // "HighScore"
    std::string bestList;
    std::string bestHunters;
    std::string nameColumn;
    std::string pointsColumn; // above the scores, which the game writes at x = 500
    std::string spaceGoesOn;
};

// A language of the pictures: the suffix of its resource names ("Title1" + suffix) and its
// words. German, the game's own language, comes first and has no suffix; the others are drawn
// in the German pictures' palettes and stored as their differences from them.
struct PictureLanguage {
    const char* suffix;
    const PictureWords& words;
};

std::span<const PictureLanguage> PictureLanguages();
