/*
 * Lays out and paints one page of an online table, and tells which arrow or row lies under a
 * point. Painting and pointing share the constants below and the same helpers, so what is drawn
 * and what can be clicked stay in the same place: RowRect serves Draw and RowAt, and Draw asks
 * TargetsOf which page arrows to print. Nothing is kept between calls. The view is only read, and
 * the page comes from its Shown(), which TargetsOf lets be null but Draw does not.
 */
#include "highscore/OnlineTablePage.h"

#include "highscore/TableTexts.h"
#include "screens/GameTexts.h"
#include "screens/PictureScreen.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

#include <algorithm>
#include <cmath>

namespace online_page {

namespace {

// The panel over the picture's own, from under its heading to the footer.
constexpr TRect kPanel{20, 116, 620, 448};
constexpr int32_t kPanelRadius = 10;
constexpr int32_t kBorder = 2;
constexpr int32_t kHeadingY = 120;
constexpr int32_t kColumnsY = 150;
constexpr int32_t kFirstRowY = 170;
// Ten rows from kFirstRowY end at 170 + 10 * 27 = 440, eight pixels above the panel's bottom at
// 448. A change to the row height, the first row or the entries a page has to keep that sum within
// the panel.
constexpr int32_t kRowHeight = 27;
constexpr int32_t kRowInset = 6; // the chosen row's bar within the panel
// The columns: rank and score right-aligned at their ends, name from its start.
constexpr int32_t kRankRight = 84;
constexpr int32_t kNameX = 100;
constexpr int32_t kScoreRight = 470;
constexpr int32_t kWatchedRight = 596;
constexpr int32_t kArrowInset = 14;
constexpr int32_t kFooterLeft = 12;
constexpr int32_t kFooterRight = 628;
constexpr int32_t kFooterY = 456;
constexpr int32_t kTouchMargin = 8;
// What is on its way, or why it did not come: in the top left corner, across from the
// picture's way on.
constexpr int32_t kStatusX = 12;
constexpr int32_t kStatusY = 12;

// In Windows-1252 these are the double angle quotes for the tables and the single ones for the
// pages. The pages' strings hold their own blank, so their measured widths include the gap to the
// ranks.
const char kPreviousTable[] = "\xAB";
const char kNextTable[] = "\xBB";
const char kPreviousPage[] = "\x8B ";
const char kNextPage[] = " \x9B";

// The panel of the table's picture: a rounded rectangle, its border drawn round it.
void DrawPanel(TGKSurface& back, uint8_t fill, uint8_t border) {
    for (int32_t y = kPanel.Top; y < kPanel.Bottom; ++y) {
        // How far the rounded corners stand in on this row.
        const int32_t fromEdge = std::min(y - kPanel.Top, kPanel.Bottom - 1 - y);
        // The inset follows a circle of the corner's radius, taken at the middle of the pixel row,
        // hence the half. On the top row dy is 9.5, the root of 100 - 90.25 is about 3.1, rounded
        // to 3, and the row starts 7 pixels in. On the tenth row dy is 0.5, the root rounds to 10
        // and the inset is 0.
        int32_t inset = 0;
        if (fromEdge < kPanelRadius) {
            const double dy = kPanelRadius - fromEdge - 0.5;
            inset =
                kPanelRadius -
                static_cast<int32_t>(std::lround(std::sqrt(kPanelRadius * kPanelRadius - dy * dy)));
        }
        const int32_t left = kPanel.Left + inset, right = kPanel.Right - inset;
        const bool edgeRow = fromEdge < kBorder;
        // The outer two rows at top and bottom are border through their whole width. The others
        // are filled first and then get the border over both ends, so the fill has to come before
        // it.
        back.FillRect({left, y, right, y + 1}, edgeRow ? border : fill);
        if (!edgeRow) {
            back.FillRect({left, y, left + kBorder, y + 1}, border);
            back.FillRect({right - kBorder, y, right, y + 1}, border);
        }
    }
}

// Both the bar behind the chosen entry and the pointer's test use this rectangle. Rows touch
// without a gap, the bottom of one being the top of the next.
TRect RowRect(int row) {
    const int32_t top = kFirstRowY + row * kRowHeight;
    return {kPanel.Left + kRowInset, top, kPanel.Right - kRowInset, top + kRowHeight};
}

// The arrows are only a character wide, so the area that takes a click or a tap reaches 8 pixels
// beyond them on each side.
TRect Grown(TRect rect) {
    return {rect.Left - kTouchMargin, rect.Top - kTouchMargin, rect.Right + kTouchMargin,
            rect.Bottom + kTouchMargin};
}

// "Platz 11–20 von 41.207", or without the size where the service does not give it.
std::string Ranks(TLanguage language, const engine::TablePage& page) {
    // Without entries there is no first or last rank to read, and front() and back() must not be
    // called.
    if (page.entries.empty()) return {};
    const TTableTexts& texts = TableTexts(language);
    const TGameTexts& numbers = GameTexts(language);
    std::string ranks = texts.Ranks + CountText(numbers, page.entries.front().rank) + "\x96" +
                        CountText(numbers, page.entries.back().rank);
    // A negative size means that the service did not give one.
    if (page.size >= 0) ranks += texts.Of + CountText(numbers, page.size);
    return ranks;
}

// The search goes on behind the inserted value, so a value that contains the token is not replaced
// again and the loop ends. The token must not be empty, as an empty one is found everywhere.
std::string Replaced(std::string text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), value), at += value.size();
    return text;
}

} // namespace

// Tests all ten row places, even those below the last entry of a short page.
// TOnlineTableView::Select ignores an index without an entry, and -1 as well.
int RowAt(TPoint point) {
    for (int row = 0; row < TOnlineTableView::kPageEntries; ++row)
        if (RectContains(RowRect(row), point)) return row;
    return -1;
}

std::string Heading(TLanguage language, const engine::TablePage& page) {
    const TTableTexts& texts = TableTexts(language);
    const std::string& period = page.period;
    switch (page.kind) {
    case engine::TableKind::Today:
        if (period.size() != 10) return Replaced(texts.Today, " \xB7 DD.MM.YYYY", "");
        // The parts are cut by position: "2026-12-16" gives 2026 from 0, 12 from 5 and 16 from 8.
        // Each language's text decides in which order they stand.
        return Replaced(
            Replaced(Replaced(texts.Today, "YYYY", period.substr(0, 4)), "MM", period.substr(5, 2)),
            "DD", period.substr(8, 2));
    case engine::TableKind::Week:
        // A week's period has eight characters, such as "2026-W51", with the week's digits from
        // position 6. With another length the placeholders go together with the blank before them,
        // which leaves just "Woche" or "Week".
        if (period.size() != 8) return Replaced(texts.Week, " WW \xB7 YYYY", "");
        // "W01" is week 1.
        return Replaced(Replaced(texts.Week, "YYYY", period.substr(0, 4)), "WW",
                        period.substr(period[6] == '0' ? 7 : 6));
    case engine::TableKind::Whole: return texts.Whole;
    }
    return {};
}

std::string StatusLine(TLanguage language, TOnlineTableView::Status status) {
    const TTableTexts& texts = TableTexts(language);
    using Status = TOnlineTableView::Status;
    switch (status) {
    case Status::Quiet: return {};
    case Status::Loading: return texts.Loading;
    case Status::Unreachable: return texts.Unreachable;
    case Status::LoadingRecording: return texts.LoadingRecording;
    case Status::RecordingRefused: return texts.RecordingRefused;
    case Status::RecordingGone: return texts.RecordingGone;
    }
    return {};
}

// The line stands at kStatusY unless `below` is larger. A caller with something else in that
// corner can so push the line down: 40 puts it at 40, the default 0 leaves it at 12.
void DrawStatus(TAAForm& form, TOnlineTableView::Status status, int32_t below) {
    const std::string line = StatusLine(form.FLanguage, status);
    if (!line.empty()) form.DrawFooterText(kStatusX, std::max(kStatusY, below), line, kWhite);
}

// Gives the clickable areas for the page on show. Without a page, or for a page arrow that is not
// offered, the rectangle stays all zero, and Draw takes that zero width as the sign to leave the
// arrow out.
Targets TargetsOf(TAAForm& form, const TOnlineTableView& view) {
    Targets targets;
    const engine::TablePage* page = view.Shown();
    if (!page) return targets;
    const TPoint previous = form.MeasureOutlinedText(kPreviousTable);
    const TPoint next = form.MeasureOutlinedText(kNextTable);
    const int32_t left = kPanel.Left + kArrowInset, right = kPanel.Right - kArrowInset;
    targets.previousTable = Grown({left, kHeadingY, left + previous.X, kHeadingY + previous.Y});
    targets.nextTable = Grown({right - next.X, kHeadingY, right, kHeadingY + next.Y});
    // The pages' arrows round the ranks at the footer's right end.
    const std::string ranks = Ranks(form.FLanguage, *page);
    const int32_t nextWidth = form.MeasureFooterText(kNextPage).X;
    const int32_t ranksWidth = form.MeasureFooterText(ranks).X;
    const int32_t previousWidth = form.MeasureFooterText(kPreviousPage).X;
    const int32_t height = form.MeasureFooterText(kNextPage).Y;
    // Works leftwards from the footer's right end, as Draw prints arrow, ranks and arrow as one
    // right-aligned string. With arrows 10 wide and ranks 100 wide, the next arrow takes 618 to
    // 628, the ranks 518 to 618 and the previous arrow 508 to 518. Without a next arrow the ranks
    // themselves end at 628. A change to the string in Draw has to be made here too.
    int32_t x = kFooterRight;
    if (view.HasPageAfter()) {
        targets.nextPage = Grown({x - nextWidth, kFooterY, x, kFooterY + height});
        x -= nextWidth;
    }
    x -= ranksWidth;
    if (view.HasPageBefore())
        targets.previousPage = Grown({x - previousWidth, kFooterY, x, kFooterY + height});
    return targets;
}

// Needs a page on show, as Shown() is dereferenced untested. The panel goes first because the
// texts and the bar are painted over it.
void Draw(TAAForm& form, const TOnlineTableView& view) {
    const engine::TablePage& page = *view.Shown();
    const TTableTexts& texts = TableTexts(form.FLanguage);
    TGKScreen& screen = form.GKScreen;
    TGKSurface& back = screen.BackSurface();
    DrawPanel(back, screen.MatchColor(0x0C, 0x1C, 0x34), screen.MatchColor(0x8C, 0xC8, 0xE8));

    // The heading between the arrows to the tables beside it.
    const std::string heading = Heading(form.FLanguage, page);
    form.DrawOutlinedText((form.FScreenWidth - form.MeasureOutlinedText(heading).X) / 2, kHeadingY,
                          heading, kYellow);
    const int32_t arrowsLeft = kPanel.Left + kArrowInset;
    form.DrawOutlinedText(arrowsLeft, kHeadingY, kPreviousTable, kWhite);
    form.DrawOutlinedText(kPanel.Right - kArrowInset - form.MeasureOutlinedText(kNextTable).X,
                          kHeadingY, kNextTable, kWhite);

    const auto right = [&form](int32_t end, int32_t y, const std::string& text, uint32_t colour) {
        form.DrawFooterText(end - form.MeasureFooterText(text).X, y, text, colour);
    };
    right(kRankRight, kColumnsY, texts.Rank, kYellow);
    form.DrawFooterText(kNameX, kColumnsY, texts.Name, kYellow);
    right(kScoreRight, kColumnsY, texts.Points, kYellow);
    right(kWatchedRight, kColumnsY, texts.Watched, kYellow);

    if (page.entries.empty()) form.DrawOutlinedText(kNameX, kFirstRowY, texts.Empty, kWhite);
    const uint8_t bar = screen.MatchColor(40, 80, 160);
    // Keeps 90 pixels before the score's right end free for the score: 470 - 90 - 100 leaves 280
    // for the name.
    const int32_t nameRoom = kScoreRight - 90 - kNameX;
    // The second bound keeps a page with more entries than asked for from running out of the
    // panel.
    for (size_t i = 0; i < page.entries.size() && i < TOnlineTableView::kPageEntries; ++i) {
        const engine::TableEntry& entry = page.entries[i];
        const TRect row = RowRect(static_cast<int>(i));
        if (static_cast<int>(i) == view.Selected()) back.FillRect(row, bar);
        // The player's own entries are known by the name alone, compared before the name is
        // shortened for display.
        const uint32_t colour = entry.name == form.FPlayerName ? kYellow : kWhite;
        // The height of a digit centres every row's text alike, so rank, name and score stand on
        // one line whatever letters a name has.
        const int32_t textY = row.Top + (kRowHeight - form.MeasureOutlinedText("0").Y) / 2;
        const std::string rank = std::to_string(entry.rank);
        form.DrawOutlinedText(kRankRight - form.MeasureOutlinedText(rank).X, textY, rank, colour);
        std::string name = entry.name;
        while (!name.empty() && form.MeasureOutlinedText(name).X > nameRoom) name.pop_back();
        form.DrawOutlinedText(kNameX, textY, name, colour);
        const std::string score = std::to_string(entry.score);
        form.DrawOutlinedText(kScoreRight - form.MeasureOutlinedText(score).X, textY, score,
                              colour);
        // A negative count means that none is known, and the column stays blank. A count of 0 is
        // printed.
        if (entry.watched >= 0)
            right(kWatchedRight, row.Top + (kRowHeight - form.MeasureFooterText("0").Y) / 2,
                  std::to_string(entry.watched), colour);
    }

    // The footer: how to go through the tables, and the ranks shown.
    form.DrawFooterText(kFooterLeft, kFooterY, texts.Hint, kWhite);
    // Asking TargetsOf, rather than the view, prints a page arrow exactly where there is an area
    // to click.
    const Targets targets = TargetsOf(form, view);
    std::string ranks = Ranks(form.FLanguage, page);
    if (targets.previousPage.Right > targets.previousPage.Left) ranks = kPreviousPage + ranks;
    if (targets.nextPage.Right > targets.nextPage.Left) ranks += kNextPage;
    right(kFooterRight, kFooterY, ranks, kWhite);
}

} // namespace online_page
