// The second title picture's way to the online tables, where a table is named: T, or its
// "T: Online" label at the left of the footer clicked or tapped. They open on the high score
// screen (TAAForm::RunOnlineTables), and the picture comes back when they close.
#include "highscore/TableTexts.h"
#include "screens/PictureScreen.h"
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

bool TAAForm::OfferOnlineTables(const std::string& Picture) {
    if (!OffersOnlineTables()) return false;
    bool asked = GKInput.IsKeyDown(vk::T);
    if (!asked && GKInput.IsKeyDown(vk::LeftButton)) {
        const TRect words = LabelRect(*this);
        asked = RectContains({words.Left - kLabelTouchMargin, words.Top - kLabelTouchMargin,
                              words.Right + kLabelTouchMargin, words.Bottom + kLabelTouchMargin},
                             System.GetCursorPos());
    }
    if (!asked) return false;
    RunOnlineTables();
    BackToTitlePicture(Picture);
    return true;
}
