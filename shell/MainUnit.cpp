#include "shell/MainUnit.h"

#include "assets/Cursor.h"
#include "assets/Resources.h"
#include "assets/StreamIO.h"
#include "engine/GKFont.h"
#include "shell/Tools.h"

namespace {
// Characters typed faster than name entry takes them wait in order, up to this many.
constexpr size_t kTypedKeysKept = 64;
} // namespace

TAAForm::TAAForm(TApplication& application, const std::string& programDir,
                 const std::string& filesDir)
    : Application(application), System(application.Backend()), GKScreen(application.Backend()),
      GKAudio(application.Backend()), GKInput(application.Backend()), FFilesDir(filesDir),
      FProgramFile(programDir) {
    LoadStoredForm();
    FormCreate();
}

TAAForm::~TAAForm() {
    FormDestroy();
    // The figures' data belongs to the game, not to the sprite list.
    for (int32_t i = 0; i < GKSpriteMgr.Sprites.Count(); ++i)
        GKSpriteMgr.Sprites.Items(i)->Data.reset();
    GKSpriteMgr.ScreenRemoved();
}

// The window's stored form: component settings, events and data.
void TAAForm::LoadStoredForm() {
    TMemoryInputStream images(FindResource(resource_names::kImageLibrary));
    MainImageLib.Images().LoadFromStream(images);
    TMemoryInputStream sounds(FindResource(resource_names::kSoundLibrary));
    GKSoundLib.Sounds().LoadFromStream(sounds);

    // The four scene layers: picture, scroll region width x height, screen row, step,
    // transparency. None scrolls by itself and none is stretched.
    struct LayerSettings {
        uint16_t regionWidth, regionHeight, y, step;
        bool transparent;
    };
    static constexpr LayerSettings kLayers[4] = {
        {800, 480, 0, 0, false},   // the far backdrop, filling the screen
        {1280, 300, 103, 0, true}, // distant mountains
        {1280, 177, 271, 1, true}, // nearer hills
        {4000, 130, 350, 1, true}, // the ground strip, as wide as the scene
    };
    GKBackground.GKScreen = &GKScreen;
    for (int i = 0; i < 4; ++i) {
        TGKBackgroundImageItem& layer = GKBackground.Images.Add();
        layer.Image.emplace();
        layer.Image->LoadFromBitmapFile(FindResource(resource_names::kLayer[i]));
        layer.Autoscroll = false;
        layer.Stretch = false;
        layer.Direction = Scrollleft;
        layer.Step = kLayers[i].step;
        layer.Transparent = kLayers[i].transparent;
        layer.Scrollregion.SetWidth(kLayers[i].regionWidth);
        layer.Scrollregion.SetHeight(kLayers[i].regionHeight);
        layer.Scrollregion.Y = kLayers[i].y;
    }

    GKScreen.ImageLibrary = &MainImageLib;
    GKScreen.Background = &GKBackground;
    GKScreen.ShowMouse = false;
    GKScreen.OnFlip = [this] { GKScreenFlip(); };
    GKScreen.OnInitialize = [this] { GKScreenInitialize(); };
    GKScreen.OnStartAudio = [this] { GKAudio.Initialize(); };

    GKSpriteMgr.GKScreen = &GKScreen;
    GKSpriteMgr.OnSpriteMoved = [this](TGKSprite* sprite) { GKSpriteMgrSpriteMoved(sprite); };
    GKSpriteMgr.OnAnimationEnd = [this](TGKSprite* sprite) { GKSpriteMgrAnimationEnd(sprite); };

    GKAudio.SetSoundLibrary(&GKSoundLib);

    Application.OnKeyPress = [this](char& key) { FormKeyPress(key); };
    Application.OnMouseDown = [this](engine::MouseButtonCode button) {
        GKScreen.MouseDown(button);
        if (FPhase != phPlaying)
            TakeInputPress(button == engine::MouseButtonCode::Left    ? vk::LeftButton
                           : button == engine::MouseButtonCode::Right ? vk::RightButton
                                                                      : vk::MiddleButton);
    };
    Application.OnMouseWheel = [this](int32_t steps) { GKScreen.MouseWheel(steps); };
    Application.OnCloseRequest = [this] { Close(); };
    Application.OnFocusChange = [this](bool focused) { WindowFocusChanged(focused); };
    Application.OnKeyDown = [this](int key) { FormKeyDown(key); };
    Application.OnPadRemoved = [this] { PadRemoved(); };
}

void TAAForm::FormCreate() {
    FProgramDir = AddTrailingPathDelimiter(FProgramFile);
    FFilesDir = FFilesDir.empty() ? FProgramDir : AddTrailingPathDelimiter(FFilesDir);
    FPlayerName.clear();
    LoadSettings();
    FRandom.Seed(static_cast<uint32_t>(static_cast<uint64_t>(System.Now() * 86400000.0)));
    FScreenWidth = 640;
    FScreenHeight = 480;
    // The crosshair cursor is registered as cursor 1; with ShowMouse off the display hides
    // the pointer and the crosshair the player sees is a sprite.
    Cursors[1] = LoadCursorResource(resource_names::kCursor);
    GKScreen.MouseImage = 1;
    FPhase = phTitle;
    Application.OnIdle = [this](bool& done) { ApplicationIdle(done); };
}

void TAAForm::FormShow() {
    // The window has no separate owner window to hide: one window, one task bar button.
    // It shows the picture as it did when the game last ended, unless the entry point chose.
    engine::DisplayMode mode = FRememberedDisplay.value_or(GKScreen.DisplayMode());
    if (Application.FullscreenChoice) mode.fullscreen = *Application.FullscreenChoice;
    GKScreen.SetDisplayMode(mode);
}

void TAAForm::TakeInputPress(int Input) {
    if (FInputPresses.size() < kTypedKeysKept) FInputPresses.push_back(Input);
}

void TAAForm::FormKeyPress(char& Key) {
    if (Key == 27) {
        FPhase = phAborted;
        return;
    }
    if (FTypedKeys.size() < kTypedKeysKept) FTypedKeys += Key;
    if (FPhase == phPlaying && (Key == 'p' || Key == 'P')) TogglePause();
}

void TAAForm::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    SaveSettings();
}

void TAAForm::Run() {
    FormShow();
    try {
        GKScreen.Initialize();
    } catch (const std::exception&) {
        // Dropped like any error of an idle call; the game runs with what could be set up.
    }
    Application.Run();
    FormDestroy();
}

void TAAForm::Close() {
    Application.Terminate();
}
