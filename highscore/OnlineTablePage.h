#pragma once
// One page of an online table on the high score screen, in the style of the table's picture:
// a panel over the picture with the table's name between the arrows that step to the tables
// beside it, ten rows of rank, name, score and how often each was watched (the player's own in
// yellow, the chosen one on a bar), and in the footer how to go through it and which ranks it
// shows, between the arrows to the pages beside it.
#include "engine/LanguageList.h"
#include "engine/PaletteTypes.h"
#include "highscore/OnlineTableView.h"

#include <string>

class TAAForm;

namespace online_page {

// Where the page's arrows are, to click or tap; empty where there is none.
struct Targets {
    TRect previousTable, nextTable, previousPage, nextPage;
};
Targets TargetsOf(TAAForm& form, const TOnlineTableView& view);

// The row under a point, or -1.
int RowAt(TPoint point);

// The page on the back buffer, over the table's picture drawn there.
void Draw(TAAForm& form, const TOnlineTableView& view);

// The line for what is on its way or why it did not come; empty when nothing is. It stands in
// the top left corner of the local table and of the online ones alike.
std::string StatusLine(TLanguage language, TOnlineTableView::Status status);
void DrawStatus(TAAForm& form, TOnlineTableView::Status status, int32_t below = 0);

// A table's heading with its period put in: "Heute · 16.12.2026", "Woche 51 · 2026".
std::string Heading(TLanguage language, const engine::TablePage& page);

} // namespace online_page
