#pragma once
// The values the player sets on the options screen, as the form keeps them and the settings
// file stores the ones that differ from before.
#include "engine/Backend.h"
#include "engine/Controls.h"
#include "engine/StickResponse.h"
#include "shell/Language.h"
#include "shell/SettingsFile.h"

struct TOptionValues {
    int volume = engine::kFullVolume;
    TLanguage language = TLanguage::German;
    bool fullscreen = true;
    engine::Scaling scaling = engine::Scaling::Sharp;
    bool rumble = true;
    int aimSpeed = engine::AimSpeed::kNormal;
    bool onlineEnabled = true;
    TitleRoundSetting titleRound = TitleRoundSetting::On;
    // The controls page's: the keys, buttons and dead zone, and firing while fire is held and
    // reloading an emptied magazine by themselves (game/Aiming.cpp).
    engine::Controls controls = engine::DefaultControls();
    bool holdToFire = false;
    bool autoReload = false;
    bool operator==(const TOptionValues&) const = default;
};
