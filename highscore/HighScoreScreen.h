#pragma once
// The high score screen where an online table is named: the local table, with the round's
// result and the online answer under it and the way to the online tables (T, a controller's Y,
// or the footer's words clicked or tapped), then the online tables' pages
// (highscore/OnlineTablePage.h), through which the keys, a controller and the mouse move, and
// whose entries it plays (TAAForm::WatchRecording). One pass a displayed frame; nothing in it
// waits on the network. After a round, where the game makes clips, the local table offers the
// round's clip in its top left corner (TAAForm::OfferClip).
#include "engine/PaletteTypes.h"
#include "highscore/HighScore.h"
#include "highscore/OnlineTableView.h"
#include "screens/PolledInput.h"

#include <optional>
#include <string>
#include <vector>

class TAAForm;

class THighScoreScreen {
  public:
    // `place`: the round's entry on the table, in yellow (0 for none); `withRound`: the round's
    // result stands under the table (not when the screen is opened from the title).
    THighScoreScreen(TAAForm& form, THighScore& table, int32_t place, bool withRound);

    // The local table, faded in.
    void Show();
    // One look at the keys, the pointer and what is on its way; false once the player leaves.
    bool Pass();
    TOnlineTableView& View() { return FView; }

  private:
    void Draw(bool fadeIn);
    void DrawLocal();
    // The footer's right end under the local table: the way to the online tables with the
    // online answer, as much of it as there is room for. Sets FTablesTarget.
    void DrawLocalFooter();
    bool PassOnLocal(bool& changed);
    bool PassOnPage(bool& changed);
    void Watch(const std::vector<uint8_t>& recording);

    TAAForm& FForm;
    THighScore& FTable;
    int32_t FPlace;
    bool FWithRound;
    TOnlineTableView FView;
    std::optional<engine::ScoreAnswer> FAnswer;
    TRect FTablesTarget{};
    std::vector<std::string> FClipShown; // the clip's lines last drawn
    TPoint FPointer{};
    bool FSteeredBefore = false; // a direction was held on the pass before
    bool FLeaveArmed = true;     // Space and Escape leave once both were let go since the last use
    polled_input::Direction FUp, FDown;
    polled_input::Press FLeft, FRight, FNext, FChoose, FBack;
};
