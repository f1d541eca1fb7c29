// The title pictures' "Optionen"/"Options" label at the right of the footer, and the way from
// a title picture to the options screen (screens/OptionsScreen.cpp) and back: the options'
// keys (at first O, a controller's Y), or the label clicked or tapped. The way back serves the
// online tables too (screens/TitleTablesLabel.cpp).
#include "screens/OptionTexts.h"
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

#include <algorithm>

namespace {

// The title pictures' label: at the right of the footer, on the line of the footer's words,
// with a margin around the words for fingers.
constexpr int32_t kFooterY = 456;
constexpr int32_t kLabelRightMargin = 12;
constexpr int32_t kLabelTouchMargin = 8;

// The keys and buttons that close the options or the online tables, and a finger's tap: the
// title pictures wait until every one of them and of their own is let go.
constexpr int kClosingKeys[] = {vk::Escape, vk::Return,  vk::T,         vk::PadA,
                                vk::PadB,   vk::PadBack, vk::LeftButton};

TRect LabelRect(TAAForm& form) {
    const TPoint box = form.MeasureFooterText(OptionTexts(form.FLanguage).Label);
    const int32_t left = form.FScreenWidth - kLabelRightMargin - box.X;
    return {left, kFooterY, left + box.X, kFooterY + box.Y};
}

} // namespace

void TAAForm::DrawOptionsLabel() {
    const TRect words = LabelRect(*this);
    DrawFooterText(words.Left, words.Top, OptionTexts(FLanguage).Label, kWhite);
}

void TAAForm::ShowTitlePicture(const std::string& Name, TPressLatch* Keys) {
    ShowPictureScreen(
        *this, Name, [this, Name] { DrawTitleLabels(Name); },
        [Keys] {
            if (Keys) Keys->Look();
        });
}

void TAAForm::DrawTitleLabels(const std::string& Picture) {
    DrawTitleKeys(Picture);
    DrawOptionsLabel();
    if (Picture != "Title1") DrawTablesLabel();
}

void TAAForm::BackToTitlePicture(const std::string& Picture) {
    // The same picture, in the language chosen meanwhile, under its own colours.
    TPalette colours;
    LoadPicture(Picture, false, colours);
    GKScreen.SetPalette(colours);
    LoadPicture(Picture, true, colours);
    DrawTitleLabels(Picture);
    GKScreen.Flip();
    // The press that closed the screen (Escape would end the program on the second picture) is
    // let go before the picture looks at its keys again.
    std::vector<int> toLetGo = TitleInputs();
    toLetGo.insert(toLetGo.end(), std::begin(kClosingKeys), std::end(kClosingKeys));
    while (std::any_of(toLetGo.begin(), toLetGo.end(),
                       [this](int key) { return GKInput.IsKeyDown(key); }))
        System.Sleep(kPollSleepMs);
}

bool TAAForm::OnOptionsLabel(TPoint Point) {
    const TRect words = LabelRect(*this);
    const TRect target{words.Left - kLabelTouchMargin, words.Top - kLabelTouchMargin,
                       words.Right + kLabelTouchMargin, words.Bottom + kLabelTouchMargin};
    return RectContains(target, Point);
}

bool TAAForm::OptionsAsked(TPressLatch* Keys, bool LabelClicked) {
    if (LabelClicked || ActionHeld(engine::Action::Options, Keys)) return true;
    // A finger resting on the label holds the left button without a click.
    return GKInput.IsKeyDown(vk::LeftButton) && OnOptionsLabel(System.GetCursorPos());
}

bool TAAForm::OfferOptions(const std::string& Picture, TPressLatch* Keys, bool LabelClicked) {
    if (!OptionsAsked(Keys, LabelClicked)) return false;
    // What was pressed while the picture came up led here; it is spent.
    if (Keys) Keys->Clear();
    RunOptions();
    BackToTitlePicture(Picture);
    return true;
}
