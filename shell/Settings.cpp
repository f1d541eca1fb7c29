// The settings file "Zandrel.ini" in the files folder (platform/FilesFolder.h chooses it).
#include "shell/MainUnit.h"
#include "shell/OptionValues.h"
#include "shell/SettingsFile.h"

#include <cstdio>

// The folder and the file name are joined with nothing between them, so FFilesDir must already end
// in a path separator.
std::string TAAForm::SettingsFileName() const {
    return FFilesDir + kSettingsFileName;
}

// FPlayerName goes in as the name to fall back on and is then replaced by the result, so a file
// without a name leaves it as it was.
void TAAForm::LoadSettings() {
    GameSettings settings = ReadSettings(SettingsFileName(), FPlayerName);
    FPlayerName = std::move(settings.playerName);
    FRememberedDisplay = settings.display;
    FRumble = settings.rumble;
    FVolume = settings.volume;
    FScaling = settings.scaling;
    FAimSpeed = settings.aimSpeed;
    FOnlineEnabled = settings.onlineEnabled;
    FTitleRound = settings.titleRound;
    FControls = settings.controls;
    FHoldToFire = settings.holdToFire;
    FAutoReload = settings.autoReload;
    const LanguageChoice choice = ChooseLanguage(Application.LanguageChoice, settings.language,
                                                 Application.PreferredLanguages);
    std::vector<std::string> complaints = std::move(settings.complaints);
    complaints.insert(complaints.end(), choice.complaints.begin(), choice.complaints.end());
    for (const std::string& complaint : complaints)
        std::fprintf(stderr, "Zandrel: %s\n", complaint.c_str());
    FLanguage = choice.language;
    // Has to follow the assignments above, since it hands those fields' values on to the audio,
    // screen and input.
    ApplyOptions();
}

void TAAForm::ApplyOptions() {
    GKAudio.SetVolume(FVolume);
    GKScreen.SetScaling(FScaling);
    GKInput.SetAimSpeed(FAimSpeed);
    GKInput.SetControls(FControls);
}

// An unwritable folder loses only this run's settings: the old file stays as it was, and the
// player learns why on standard error.
void TAAForm::SaveSettings() {
    if (!savesSettings) return;
    // Just the name and the display mode are filled in, and WriteSettings sets no other keys, so
    // the option lines in the file survive.
    WriteSettings(SettingsFileName(), {FPlayerName, GKScreen.DisplayMode()});
}

// An option that did not change stays empty in `chosen`, which leaves its line in the file alone:
// volume 40 to 60 stores 60, 60 to 60 stores nothing. `fullscreen` is not compared here; the
// display mode goes through SaveSettings.
void TAAForm::SaveOptions(const TOptionValues& Before, const TOptionValues& After) {
    if (!savesSettings) return;
    ChosenOptions chosen;
    const auto changed = [](auto before, auto after) {
        return before == after ? std::nullopt : std::optional(after);
    };
    chosen.volume = changed(Before.volume, After.volume);
    if (Before.language != After.language) chosen.language = LanguageCode(After.language);
    chosen.scaling = changed(Before.scaling, After.scaling);
    chosen.rumble = changed(Before.rumble, After.rumble);
    chosen.aimSpeed = changed(Before.aimSpeed, After.aimSpeed);
    chosen.onlineEnabled = changed(Before.onlineEnabled, After.onlineEnabled);
    chosen.titleRound = changed(Before.titleRound, After.titleRound);
    // Bindings and dead zone are compared apart, so moving the dead zone alone does not rewrite
    // the slot lines.
    if (Before.controls.bindings != After.controls.bindings) chosen.controls = After.controls;
    chosen.holdToFire = changed(Before.holdToFire, After.holdToFire);
    chosen.autoReload = changed(Before.autoReload, After.autoReload);
    chosen.deadZone = changed(Before.controls.deadZonePercent, After.controls.deadZonePercent);
    WriteOptions(SettingsFileName(), chosen);
}
