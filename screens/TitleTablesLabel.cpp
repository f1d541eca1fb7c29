// The second title picture's way to the online tables, where a table is named: T, or its
// "T: Online" label at the left of the footer clicked or tapped. They open on the high score
// screen (TAAForm::RunOnlineTables), and the picture comes back when they close.
#include "highscore/TableTexts.h"
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

namespace {

constexpr int32_t kLabelX = 12;
constexpr int32_t kFooterY = 456;
constexpr int32_t kLabelTouchMargin = 8;

TRect LabelRect(TAAForm& form) {
    const TPoint box = form.MeasureFooterText(TableTexts(form.FLanguage).TitleLabel);
    return {kLabelX, kFooterY, kLabelX + box.X, kFooterY + box.Y};
}

} // namespace

void TAAForm::DrawTablesLabel() {
    if (OffersOnlineTables())
        DrawFooterText(kLabelX, kFooterY, TableTexts(FLanguage).TitleLabel, kWhite);
}

bool TAAForm::OnTablesLabel(TPoint Point) {
    if (!OffersOnlineTables()) return false;
    const TRect words = LabelRect(*this);
    return RectContains({words.Left - kLabelTouchMargin, words.Top - kLabelTouchMargin,
                         words.Right + kLabelTouchMargin, words.Bottom + kLabelTouchMargin},
                        Point);
}

bool TAAForm::OfferOnlineTables(const std::string& Picture, TPressLatch* Keys, bool LabelClicked) {
    if (!OffersOnlineTables()) return false;
    // A finger resting on the label holds the left button without a click.
    const bool asked = LabelClicked || GKInput.IsKeyDown(vk::T) ||
                       (GKInput.IsKeyDown(vk::LeftButton) && OnTablesLabel(System.GetCursorPos()));
    if (!asked) return false;
    // What was pressed while the picture came up led here; it is spent.
    if (Keys) Keys->Clear();
    RunOnlineTables();
    BackToTitlePicture(Picture);
    return true;
}
