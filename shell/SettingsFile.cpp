/*
 * Turns the text of the settings file into a GameSettings and writes changed values back into that
 * text. Reading goes through ParseSettings, where an OptionReader checks the options and collects
 * complaints about values it rejects, so that a bad line costs its own option and the rest still
 * load. Writing goes through EditSettingsFile, which loads the current text, lets WriteSettings or
 * WriteOptions set single keys in it, and replaces the file if the text came out different. Both
 * directions share the section names, key names and word tables, so what is saved can be read
 * again.
 */
#include "shell/SettingsFile.h"

#include "assets/StreamIO.h"
#include "engine/AtomicFile.h"
#include "engine/KeyNames.h"
#include "engine/Windows1252.h"
#include "shell/IniText.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr std::string_view kNameSection = "Zandrel";
constexpr std::string_view kNameKey = "Name";
// Counted in Windows-1252 bytes, one to a character, because the cut comes after the conversion.
constexpr size_t kMaxNameRead = 2047;
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kTitleRoundKey = "TitleRound";
constexpr std::string_view kInputSection = "Input";
constexpr std::string_view kRumbleKey = "Rumble";
constexpr std::string_view kAimSpeedKey = "AimSpeed";
constexpr std::string_view kDeadZoneKey = "DeadZone";
constexpr std::string_view kHoldToFireKey = "HoldToFire";
constexpr std::string_view kAutoReloadKey = "AutoReload";
constexpr std::string_view kControlsSection = "Controls";
constexpr std::string_view kSoundSection = "Sound";
constexpr std::string_view kVolumeKey = "Volume";

constexpr std::string_view kOnlineSection = "Online";
constexpr std::string_view kServerKey = "Server";
constexpr std::string_view kEnabledKey = "Enabled";

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kScalingKey = "Scaling";
constexpr std::string_view kFullscreenKey = "Fullscreen";
constexpr std::string_view kWidthKey = "Width";
constexpr std::string_view kHeightKey = "Height";
constexpr int kLargestWindowSide = 16384;

// The words of the options that are a choice among words, in the file's order of listing them.
template <class Value> struct Word {
    std::string_view text;
    Value value;
};
// These words are both matched on reading and written on saving, so renaming one makes files that
// hold the old word draw a complaint.
constexpr Word<engine::Scaling> kScalings[] = {{"sharp", engine::Scaling::Sharp},
                                               {"fill", engine::Scaling::Fill}};
constexpr Word<TitleRoundSetting> kTitleRounds[] = {{"on", TitleRoundSetting::On},
                                                    {"silent", TitleRoundSetting::Silent},
                                                    {"off", TitleRoundSetting::Off}};

template <class Value, size_t N>
std::string_view WordOf(const Word<Value> (&words)[N], Value value) {
    for (const Word<Value>& word : words)
        if (word.value == value) return word.text;
    // A value without an entry in the table is written as the table's first word.
    return words[0].text;
}

// A whole number from the file, or nothing when the text is anything else.
std::optional<int> ParseNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    // The number must fill the whole text: "80" gives 80, while "80%" stops at the percent sign
    // and gives nothing. Empty text, a leading space or plus sign, and a number too large for an
    // int give nothing either.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// A window side from the file; 0 (the backend's own size) when missing or out of range.
int ParseWindowSide(const std::optional<std::string>& text) {
    const std::optional<int> side = ParseNumber(text);
    return side && *side > 0 && *side <= kLargestWindowSide ? *side : 0;
}

// An option of the file: nothing where it is missing or empty; where it holds anything but
// one of its values, nothing and a complaint naming the values it may hold.
class OptionReader {
  public:
    // Both arguments are kept as references, so the text and the list of complaints must outlive
    // the reader.
    OptionReader(const IniText& ini, std::vector<std::string>& complaints)
        : FIni(ini), FComplaints(complaints) {}

    std::optional<int> number(std::string_view section, std::string_view key, int lowest,
                              int highest) {
        const std::optional<std::string> text = given(section, key);
        if (!text) return std::nullopt;
        const std::optional<int> number = ParseNumber(text);
        if (number && *number >= lowest && *number <= highest) return number;
        // Text that is no number and a number outside the limits end here alike, with the same
        // complaint.
        complain(section, key, *text, std::to_string(lowest) + " to " + std::to_string(highest));
        return std::nullopt;
    }

    std::optional<bool> onOff(std::string_view section, std::string_view key) {
        // Read as a number from 0 to 1, so "2" or "yes" draws the complaint "0 to 1" and counts as
        // not given.
        const std::optional<int> on = number(section, key, 0, 1);
        if (!on) return std::nullopt;
        return *on == 1;
    }

    // One of `words`, whatever the letters' case.
    template <class Value, size_t N>
    std::optional<Value> choice(std::string_view section, std::string_view key,
                                const Word<Value> (&words)[N]) {
        const std::optional<std::string> text = given(section, key);
        if (!text) return std::nullopt;
        // Collects the words passed over, so the list is complete by the time no word has matched.
        // For the title round it grows from "on" to "on, silent" to "on, silent or off".
        std::string values;
        for (size_t i = 0; i < N; ++i) {
            if (stream_io::SameLettersIgnoringCase(*text, words[i].text)) return words[i].value;
            values += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i].text);
        }
        complain(section, key, *text, values);
        return std::nullopt;
    }

    // A slot of the controls: nothing where the file has no line for it, 0 for an empty value
    // (the player left the slot empty), the input of a name that slot takes.
    std::optional<int> input(std::string_view key, int slot) {
        // Asks FIni directly, since given() would turn an empty value into a missing one, and here
        // the two differ: missing keeps the default, empty clears the slot.
        const std::optional<std::string> text = FIni.value(kControlsSection, key);
        if (!text) return std::nullopt;
        if (text->empty()) return 0;
        // The name must be known for this kind of slot and the slot must accept the input; failing
        // either leads to the complaint below.
        if (const std::optional<int> input = engine::InputFromName(*text, slot == engine::kPadSlot);
            input && engine::SlotTakes(slot, *input))
            return input;
        complain(kControlsSection, key, *text,
                 slot == engine::kPadSlot
                     ? "a game controller's button as SDL names it"
                     : "a key as SDL names it, or Mouse Left, Mouse Right, Mouse Middle",
                 "no input of this slot");
        return std::nullopt;
    }

  private:
    std::optional<std::string> given(std::string_view section, std::string_view key) const {
        std::optional<std::string> text = FIni.value(section, key);
        if (text && text->empty()) return std::nullopt;
        return text;
    }

    // Rumble=2, for example, becomes "[Input] Rumble=2 in the settings file is out of range (0 to
    // 1); it is ignored".
    void complain(std::string_view section, std::string_view key, const std::string& value,
                  const std::string& values, std::string_view fault = "out of range") {
        FComplaints.push_back("[" + std::string(section) + "] " + std::string(key) + "=" + value +
                              " in the settings file is " + std::string(fault) + " (" + values +
                              "); it is ignored");
    }

    const IniText& FIni;
    std::vector<std::string>& FComplaints;
};

// The settings file's key of an action's slot: Fire1, Fire2, FirePad.
std::string SlotKey(engine::Action action, int slot) {
    return std::string(engine::FactsOf(action).settingsKey) +
           (slot == engine::kPadSlot ? "Pad" : std::to_string(slot + 1));
}

// Starts from the game's own controls and replaces a slot just where the file has a usable line
// for it. A 0 from an empty line also replaces, so a slot the player cleared does not get its
// default back.
engine::Controls ReadControls(OptionReader& options) {
    engine::Controls controls = engine::DefaultControls();
    for (int a = 0; a < engine::kActionCount; ++a) {
        const auto action = static_cast<engine::Action>(a);
        for (int slot = 0; slot < engine::kSlots; ++slot)
            if (const std::optional<int> input = options.input(SlotKey(action, slot), slot))
                controls[action].inputs[static_cast<size_t>(slot)] = *input;
    }
    return controls;
}

// ReadSettings treats Missing and TooLarge alike, but EditSettingsFile does not: a missing file is
// begun from empty text, one too large is left untouched.
enum class FileState { Read, Missing, TooLarge };

// The file's text; a file past the size limit is not read, and says so once.
FileState ReadSettingsText(const std::string& path, std::string& text, const char* consequence) {
    std::vector<uint8_t> bytes;
    // Asks for one byte more than allowed, so that a file of exactly the limit passes and a longer
    // one shows by its size.
    if (!engine::ReadWholeFile(path, bytes, kMaxSettingsFileBytes + 1)) return FileState::Missing;
    if (bytes.size() > kMaxSettingsFileBytes) {
        std::fprintf(stderr, "Zandrel: %s is larger than %zu MiB and %s.\n", path.c_str(),
                     kMaxSettingsFileBytes >> 20, consequence);
        return FileState::TooLarge;
    }
    text.assign(bytes.begin(), bytes.end());
    return FileState::Read;
}

} // namespace

GameSettings ParseSettings(std::string_view iniText, const std::string& fallbackName) {
    const IniText ini{std::string(iniText)};
    GameSettings settings;
    // A Name line with nothing after it counts as an empty name; the fallback serves when the key
    // is missing.
    const std::optional<std::string> name = ini.value(kNameSection, kNameKey);
    settings.playerName =
        name ? engine::Utf8OrWindows1252ToWindows1252(*name).substr(0, kMaxNameRead) : fallbackName;
    if (std::optional<std::string> language = ini.value(kNameSection, kLanguageKey);
        language && !language->empty())
        settings.language = std::move(language);
    // Neither WriteSettings nor WriteOptions sets this key, so a server line in the file stays as
    // the player wrote it.
    if (std::optional<std::string> server = ini.value(kOnlineSection, kServerKey);
        server && !server->empty())
        settings.scoreService = std::move(server);
    // From here on, `value_or` keeps the default that `settings` was built with wherever the
    // reader returns nothing.
    OptionReader options(ini, settings.complaints);
    settings.rumble = options.onOff(kInputSection, kRumbleKey).value_or(settings.rumble);
    settings.volume =
        options.number(kSoundSection, kVolumeKey, 0, engine::kFullVolume).value_or(settings.volume);
    settings.scaling =
        options.choice(kWindowSection, kScalingKey, kScalings).value_or(settings.scaling);
    settings.titleRound =
        options.choice(kNameSection, kTitleRoundKey, kTitleRounds).value_or(settings.titleRound);
    settings.aimSpeed = options
                            .number(kInputSection, kAimSpeedKey, engine::AimSpeed::kSlowest,
                                    engine::AimSpeed::kFastest)
                            .value_or(settings.aimSpeed);
    settings.onlineEnabled =
        options.onOff(kOnlineSection, kEnabledKey).value_or(settings.onlineEnabled);
    // Must come before the dead zone is read: this assigns the whole Controls, and would put the
    // default dead zone back over one already taken from the file.
    settings.controls = ReadControls(options);
    settings.holdToFire =
        options.onOff(kInputSection, kHoldToFireKey).value_or(settings.holdToFire);
    settings.autoReload =
        options.onOff(kInputSection, kAutoReloadKey).value_or(settings.autoReload);
    // Checked twice: number() enforces the range, the remainder the step. With the limits the
    // message names, 15 is taken and 12 is refused here, while 40 is already refused by number(),
    // comes back empty and so gets no second complaint.
    if (const std::optional<int> deadZone = options.number(
            kInputSection, kDeadZoneKey, engine::DeadZone::kLeast, engine::DeadZone::kMost);
        deadZone && *deadZone % engine::DeadZone::kStep == 0)
        settings.controls.deadZonePercent = *deadZone;
    else if (deadZone)
        settings.complaints.push_back("[Input] DeadZone=" + std::to_string(*deadZone) +
                                      " in the settings file is out of range (0 to 30 in steps "
                                      "of 5); it is ignored");

    // Without a readable Fullscreen number the display stays unset, and Width and Height are not
    // looked at. These keys bypass the OptionReader, so a bad value here raises no complaint.
    if (const std::optional<int> fullscreen =
            ParseNumber(ini.value(kWindowSection, kFullscreenKey))) {
        engine::DisplayMode mode;
        mode.fullscreen = *fullscreen != 0;
        mode.windowWidth = ParseWindowSide(ini.value(kWindowSection, kWidthKey));
        mode.windowHeight = ParseWindowSide(ini.value(kWindowSection, kHeightKey));
        // A size counts only as a pair: Width=1280 without a valid Height becomes 0 by 0, the
        // backend's own size.
        if (mode.windowWidth == 0 || mode.windowHeight == 0)
            mode.windowWidth = mode.windowHeight = 0;
        settings.display = mode;
    }
    return settings;
}

GameSettings ReadSettings(const std::string& path, const std::string& fallbackName) {
    std::string text;
    if (ReadSettingsText(path, text, "is not read") != FileState::Read)
        return {fallbackName, std::nullopt};
    return ParseSettings(text, fallbackName);
}

namespace {

// Edits the file's text in place and writes it back, when the edit changed anything.
bool EditSettingsFile(const std::string& path, const std::function<void(IniText&)>& edit) {
    // Stays empty when the file is missing, so the edit then builds the text of a new file.
    std::string old;
    if (ReadSettingsText(path, old, "is left as it is: the settings of this run are not saved") ==
        FileState::TooLarge)
        return false;
    IniText ini(old);
    edit(ini);
    if (ini.text() == old) return true; // nothing changed: nothing to write
    // An error code that is set means failure, so this branch is the failed write. The result is
    // false just for that and for a file too large; an edit that changed nothing counts as
    // success.
    if (const std::error_code error =
            engine::WriteFileAtomically(path, ini.text().data(), ini.text().size())) {
        std::fprintf(stderr, "Zandrel: %s\n", engine::WriteFailureText(path, error).c_str());
        return false;
    }
    return true;
}

const char* OnOff(bool on) {
    return on ? "1" : "0";
}

// Every slot that differs from the game's own, by its input's name (empty for none); the lines
// of the others go.
void WriteControls(IniText& ini, const engine::Controls& controls) {
    // Storing just the differences means a removed line reads back as the default in ReadControls,
    // and a cleared slot is stored as an empty value, which reads back as 0.
    const engine::Controls defaults = engine::DefaultControls();
    for (int a = 0; a < engine::kActionCount; ++a) {
        const auto action = static_cast<engine::Action>(a);
        for (int slot = 0; slot < engine::kSlots; ++slot) {
            const int input = controls[action].inputs[static_cast<size_t>(slot)];
            if (input == defaults[action].inputs[static_cast<size_t>(slot)])
                ini.removeValue(kControlsSection, SlotKey(action, slot));
            else
                ini.setValue(kControlsSection, SlotKey(action, slot), engine::InputName(input));
        }
    }
}

} // namespace

// The name may be written in either encoding, since ParseSettings converts both to Windows-1252 on
// reading.
bool WriteSettings(const std::string& path, const GameSettings& settings, bool utf8) {
    return EditSettingsFile(path, [&settings, utf8](IniText& ini) {
        ini.setValue(kNameSection, kNameKey,
                     utf8 ? engine::Windows1252ToUtf8(settings.playerName) : settings.playerName);
        if (!settings.display) return;
        const engine::DisplayMode& mode = *settings.display;
        ini.setValue(kWindowSection, kFullscreenKey, OnOff(mode.fullscreen));
        // Without a full size the stored Width and Height are left in place, so going fullscreen
        // with no window size known does not erase them.
        if (mode.windowWidth > 0 && mode.windowHeight > 0) {
            ini.setValue(kWindowSection, kWidthKey, std::to_string(mode.windowWidth));
            ini.setValue(kWindowSection, kHeightKey, std::to_string(mode.windowHeight));
        }
    });
}

// Options that hold no value leave their lines alone, and all the others go into one edit and so
// one write. Ranges are not checked here; a value outside them would be refused at the next
// reading.
bool WriteOptions(const std::string& path, const ChosenOptions& options) {
    return EditSettingsFile(path, [&options](IniText& ini) {
        if (options.volume)
            ini.setValue(kSoundSection, kVolumeKey, std::to_string(*options.volume));
        if (options.language) ini.setValue(kNameSection, kLanguageKey, *options.language);
        if (options.scaling)
            ini.setValue(kWindowSection, kScalingKey, WordOf(kScalings, *options.scaling));
        if (options.titleRound)
            ini.setValue(kNameSection, kTitleRoundKey, WordOf(kTitleRounds, *options.titleRound));
        if (options.rumble) ini.setValue(kInputSection, kRumbleKey, OnOff(*options.rumble));
        if (options.aimSpeed)
            ini.setValue(kInputSection, kAimSpeedKey, std::to_string(*options.aimSpeed));
        if (options.onlineEnabled)
            ini.setValue(kOnlineSection, kEnabledKey, OnOff(*options.onlineEnabled));
        if (options.holdToFire)
            ini.setValue(kInputSection, kHoldToFireKey, OnOff(*options.holdToFire));
        if (options.autoReload)
            ini.setValue(kInputSection, kAutoReloadKey, OnOff(*options.autoReload));
        if (options.deadZone)
            ini.setValue(kInputSection, kDeadZoneKey, std::to_string(*options.deadZone));
        // Writes the slots alone: the dead zone inside these controls is not looked at and reaches
        // the file through `deadZone` above.
        if (options.controls) WriteControls(ini, *options.controls);
    });
}
