// The player's controls: the inputs' names as SDL gives them, how a binding moves, swaps and is
// refused, the pad layouts, the mapping of a round's presses and questions, and the settings
// file's [Controls] section.
#include "engine/Controls.h"
#include "engine/ControlMapping.h"
#include "engine/HeadlessBackend.h"
#include "engine/KeyNames.h"
#include "engine/VirtualKeys.h"
#include "platform/SdlKeys.h"
#include "shell/SettingsFile.h"
#include "support/GameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Action;
using engine::BindResult;
using engine::Controls;
using engine::DefaultControls;
using Outcome = BindResult::Outcome;

// Every input's name is SDL's own (keys by the keycode the SDL backend reports, pad buttons by
// SDL_GameControllerGetStringForButton), and reads back as that input; the right key of a pair
// and the keypad's Enter read as the input of their left key and of Enter.
TEST(InputNames, AreSdlsOwnAndReadBack) {
    // A short or empty list would let the loop below pass with little checked, so the test stops
    // here first.
    ASSERT_GT(engine::BindableInputs().size(), 100u);
    for (const int input : engine::BindableInputs()) {
        const std::string name(engine::InputName(input));
        ASSERT_FALSE(name.empty()) << input;
        // The flag picks the set of names: true reads pad buttons, false reads keys and mouse
        // buttons. It is needed because the sets overlap, "a" being a key and a pad button alike.
        EXPECT_EQ(engine::InputFromName(name, vk::IsPadKey(input)), input) << name;
        if (vk::IsPadKey(input)) {
            // The name is held as a std::string, so this comparison and the one with
            // SDL_GetKeyName below compare text, not the addresses of SDL's C strings.
            EXPECT_EQ(name,
                      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(
                          platform::PadButtonOfVirtualKey(input))))
                << input;
        } else if (!vk::IsMouseButton(input)) {
            // Mouse buttons are kept out of this branch because SDL has no keycode for them; for
            // them the loop checks just that the name is there and reads back.
            const int keycode = platform::KeycodeOfVirtualKey(input);
            EXPECT_EQ(name, SDL_GetKeyName(keycode)) << input;
            // Several keycodes can lead to one input, so the keycode chosen for an input has to be
            // one that leads back to it.
            EXPECT_EQ(platform::VirtualKeyOfKeycode(keycode), input) << name;
        }
    }
    // Upper and lower case are alike when a name is read: "left ctrl", "SPACE" and "a" are not
    // spelled as SDL writes them.
    for (const auto& [name, input] :
         std::vector<std::pair<const char*, int>>{{"Right Ctrl", vk::Control},
                                                  {"left ctrl", vk::Control},
                                                  {"Keypad Enter", vk::Return},
                                                  {"SPACE", vk::Space},
                                                  {"Mouse Left", vk::LeftButton},
                                                  {"a", 'A'}})
        EXPECT_EQ(engine::InputFromName(name, false), input) << name;
    EXPECT_EQ(engine::InputFromName("START", true), vk::PadStart);
    EXPECT_EQ(engine::InputFromName("a", true), vk::PadA);
    // A real SDL name is not enough. Left GUI is a key that cannot be bound, and "start" belongs
    // to the pad's names, which the false flag shuts out.
    for (const char* unknown : {"", "Hyper", "Mouse Fourth", "Left GUI", "start"})
        EXPECT_FALSE(engine::InputFromName(unknown, false)) << unknown;
    // SDL calls the left trigger an axis, not a button, and "guide" is a button that is not
    // offered for binding.
    for (const char* unknown : {"lefttrigger", "guide", "Space"})
        EXPECT_FALSE(engine::InputFromName(unknown, true)) << unknown;
    EXPECT_EQ(platform::VirtualKeyOfKeycode(SDLK_RCTRL), vk::Control);
    EXPECT_EQ(platform::VirtualKeyOfKeycode(SDLK_KP_ENTER), vk::Return);
    EXPECT_EQ(platform::VirtualKeyOfKeycode(SDLK_LGUI), 0) << "the system's key";
}

// --- binding --------------------------------------------------------------------------------

namespace {

// One call of Bind on the default controls and what it must leave behind. A 0 in a slot means that
// the slot is empty.
struct BindCase {
    const char* label;
    Action action;
    int slot;
    int input;
    Outcome outcome;
    // The other action concerned: in a swap the one that gave up the input, in a refusal the one
    // that would lose its last key, which may be the action being bound. Empty when the input is
    // of the wrong kind for the slot.
    std::optional<Action> other;
    // What the two actions' slots hold afterwards.
    std::array<int, engine::kSlots> after;
    // Compared for swaps alone; for a refusal the whole set is compared with its state before the
    // call.
    std::array<int, engine::kSlots> otherAfter;
};

} // namespace

// A swap gives the other action what the slot held before. Fire's slot 1 holds Enter and Reload's
// slot 0 holds R, so binding R to Fire leaves Fire with Ctrl, R and pad A, and Reload with Enter
// in slot 0. With an empty slot there is nothing to give: F12 for Reload's slot 1 would leave
// EndRound without a key, so it is refused.
TEST(Binding, MovesSwapsClearsAndRefusesAsTheScreensRequire) {
    // The defaults these rows start from are Fire with Ctrl, Enter and pad A, Reload with R and
    // pad X, Pause with P and Start, and EndRound with F12 alone.
    const BindCase cases[] = {
        {"a free key", Action::Fire, 0, 'F', Outcome::Bound, {}, {{'F', vk::Return, vk::PadA}}, {}},
        {"within the action",
         Action::Fire,
         0,
         vk::Return,
         Outcome::Bound,
         {},
         {{vk::Return, vk::Control, vk::PadA}},
         {}},
        {"from another action of the round",
         Action::Fire,
         1,
         'R',
         Outcome::Swapped,
         Action::Reload,
         {{vk::Control, 'R', vk::PadA}},
         {{vk::Return, 0, vk::PadX}}},
        {"a pad button",
         Action::Reload,
         engine::kPadSlot,
         vk::PadA,
         Outcome::Swapped,
         Action::Fire,
         {{'R', 0, vk::PadA}},
         {{vk::Control, vk::Return, vk::PadX}}},
        {"the slot's own input again",
         Action::Fire,
         1,
         vk::Return,
         Outcome::Cleared,
         {},
         {{vk::Control, 0, vk::PadA}},
         {}},
        {"the pad slot cleared",
         Action::Pause,
         engine::kPadSlot,
         vk::PadStart,
         Outcome::Cleared,
         {},
         {{'P', 0, 0}},
         {}},
        {"the last key cleared",
         Action::EndRound,
         0,
         vk::F12,
         Outcome::Refused,
         Action::EndRound,
         {{vk::F12, 0, 0}},
         {}},
        {"another's last key, with nothing to give back",
         Action::Reload,
         1,
         vk::F12,
         Outcome::Refused,
         Action::EndRound,
         {{'R', 0, vk::PadX}},
         {{vk::F12, 0, 0}}},
        {"a pad button in a key slot",
         Action::Fire,
         0,
         vk::PadB,
         Outcome::Refused,
         {},
         {{vk::Control, vk::Return, vk::PadA}},
         {}},
        {"a key in the pad slot",
         Action::Fire,
         engine::kPadSlot,
         'F',
         Outcome::Refused,
         {},
         {{vk::Control, vk::Return, vk::PadA}},
         {}},
        {"a trigger, which is no button",
         Action::Fire,
         engine::kPadSlot,
         vk::PadRightTrigger,
         Outcome::Refused,
         {},
         {{vk::Control, vk::Return, vk::PadA}},
         {}},
        {"a mouse button",
         Action::Pause,
         1,
         vk::MiddleButton,
         Outcome::Bound,
         {},
         {{'P', vk::MiddleButton, vk::PadStart}},
         {}},
    };
    for (const BindCase& c : cases) {
        // Fresh defaults for each row keep one binding from changing what the next row finds.
        Controls controls = DefaultControls();
        const Controls before = controls;
        const BindResult result = engine::Bind(controls, c.action, c.slot, c.input);
        EXPECT_EQ(result.outcome, c.outcome) << c.label;
        EXPECT_EQ(result.other, c.other) << c.label;
        EXPECT_EQ(controls[c.action].inputs, c.after) << c.label;
        // A refusal can name another action too, so the outcome is tested as well as the presence
        // of that action.
        if (c.other && c.outcome == Outcome::Swapped) {
            EXPECT_EQ(controls[*c.other].inputs, c.otherAfter) << c.label;
        }
        if (c.outcome == Outcome::Refused) {
            // A refusal must not leave a half-done move in any action, so the complete set is
            // compared, not just the slots of the one bound.
            EXPECT_EQ(controls, before) << c.label;
        }
    }
}

// Escape skips the first picture, ends the program on the second and abandons a round: three
// screens, so one key. A key taken by an action of one screen leaves the others theirs.
TEST(Binding, ActionsOfDifferentScreensShareKeys) {
    Controls controls = DefaultControls();
    // GoOn's slot 1 held Enter. Skip and Quit both have Escape and both share a picture with GoOn,
    // so one call changes three actions: GoOn takes Escape, and Skip and Quit each get Enter.
    EXPECT_EQ(engine::Bind(controls, Action::GoOn, 1, vk::Escape).outcome, Outcome::Swapped);
    EXPECT_EQ(controls[Action::GoOn].inputs, (std::array<int, 3>{vk::Space, vk::Escape, vk::PadA}));
    EXPECT_EQ(controls[Action::Skip].inputs[0], vk::Return) << "on the same pictures: swapped";
    EXPECT_EQ(controls[Action::Quit].inputs[0], vk::Return);
    EXPECT_EQ(controls[Action::Abandon].inputs[0], vk::Escape) << "the round keeps its Escape";
    EXPECT_EQ(controls[Action::Fire].inputs[1], vk::Return) << "and its Enter";

    controls = DefaultControls();
    EXPECT_EQ(engine::Bind(controls, Action::Daily, 0, 'F').outcome, Outcome::Bound);
    // Daily already holds F, yet this is Bound and not Swapped, since the two actions are never
    // asked for on the same screen.
    EXPECT_EQ(engine::Bind(controls, Action::Fire, 0, 'F').outcome, Outcome::Bound);
    EXPECT_EQ(controls[Action::Daily].inputs[0], 'F');
}

TEST(Binding, TheOtherPadLayoutSwapsAAndBAndXAndY) {
    Controls controls = DefaultControls();
    engine::SwapFaceButtons(controls);
    EXPECT_EQ(controls[Action::Fire].inputs[engine::kPadSlot], vk::PadB);
    EXPECT_EQ(controls[Action::GoOn].inputs[engine::kPadSlot], vk::PadB);
    EXPECT_EQ(controls[Action::Skip].inputs[engine::kPadSlot], vk::PadA);
    EXPECT_EQ(controls[Action::Reload].inputs[engine::kPadSlot], vk::PadY);
    EXPECT_EQ(controls[Action::Options].inputs[engine::kPadSlot], vk::PadX);
    EXPECT_EQ(controls[Action::Pause].inputs[engine::kPadSlot], vk::PadStart);
    EXPECT_EQ(controls[Action::Fire].inputs[0], vk::Control) << "keys stay";
    // The exchange is its own inverse, so a second call has to restore each slot.
    engine::SwapFaceButtons(controls);
    EXPECT_EQ(controls, DefaultControls()) << "and back";
}

// The mouse's buttons fire and reload as long as no action of the round holds them; the
// triggers always.
TEST(Binding, TheMouseAndTheTriggersKeepTheirOwnUntilBoundElsewhere) {
    Controls controls = DefaultControls();
    EXPECT_EQ(engine::RoundActionOf(controls, vk::LeftButton), Action::Fire);
    EXPECT_EQ(engine::RoundActionOf(controls, vk::RightButton), Action::Reload);
    EXPECT_EQ(engine::RoundActionOf(controls, vk::PadRightTrigger), Action::Fire);
    EXPECT_EQ(engine::RoundActionOf(controls, vk::PadLeftTrigger), Action::Reload);
    // Space is bound to GoOn, but that is no action of a round, so the lookup finds nothing.
    EXPECT_EQ(engine::RoundActionOf(controls, vk::Space), std::nullopt);
    EXPECT_EQ(engine::RoundActionOf(controls, vk::Escape), Action::Abandon);
    ASSERT_TRUE(engine::Bind(controls, Action::Reload, 1, vk::LeftButton).changed());
    EXPECT_EQ(engine::RoundActionOf(controls, vk::LeftButton), Action::Reload);
    const std::vector<int> fire = engine::InputsOf(controls, Action::Fire);
    // The bound slots come first, in slot order and without empty ones, then the built-in inputs
    // that still count. The left button is missing because Reload holds it now; the right trigger
    // stays.
    EXPECT_EQ(fire, (std::vector<int>{vk::Control, vk::Return, vk::PadA, vk::PadRightTrigger}));
}

// --- the mapping ----------------------------------------------------------------------------

namespace {

// The tests press keys on the machine and read the result through the mapping. After the set-up
// Fire has F, Enter and pad A, Reload the left button and pad X, Pause K and Start, Abandon Q, and
// EndRound the End key.
class Mapping : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Bind(controls, Action::Fire, 0, 'F').changed());
        ASSERT_TRUE(engine::Bind(controls, Action::Reload, 0, vk::LeftButton).changed());
        ASSERT_TRUE(engine::Bind(controls, Action::Pause, 0, 'K').changed());
        ASSERT_TRUE(engine::Bind(controls, Action::Abandon, 0, 'Q').changed());
        ASSERT_TRUE(engine::Bind(controls, Action::EndRound, 0, 0x23).changed());
        machine.reportsKeyPresses = true;
        // Handed over last, when all the bindings above are in place.
        mapping.setControls(controls);
    }
    // What the game is told of these presses.
    std::vector<engine::Event> Polled() {
        // Polling empties the queue, so a second call in the same test reports just what has come
        // since the first.
        std::vector<engine::Event> events;
        engine::Event e;
        while (mapping.pollEvent(e)) events.push_back(e);
        return events;
    }

    Controls controls = DefaultControls();
    // Declared before the mapping, which is built from it: members are constructed in the order of
    // declaration and destroyed in reverse.
    engine::HeadlessBackend machine;
    engine::ControlMapping mapping{machine};
};

// Writes events as text so that a whole sequence is compared at once. Each entry ends in a space,
// and so do the expected strings. A type without a case of its own shows as "other", so an
// unexpected event cannot go unnoticed.
std::string Shown(const std::vector<engine::Event>& events) {
    std::string shown;
    for (const engine::Event& e : events) {
        switch (e.type) {
        case engine::Event::Type::MouseDown:
            shown += "click" + std::to_string(static_cast<int>(e.button)) + " ";
            break;
        case engine::Event::Type::KeyDown:
            shown += "key" + std::to_string(e.character) + " ";
            break;
        case engine::Event::Type::Character:
            shown += "typed" + std::to_string(e.character) + " ";
            break;
        default: shown += "other "; break;
        }
    }
    return shown;
}

} // namespace

// In a round every press becomes the round's own, and only those; the player's own press stays
// where the game takes it as that action already (Enter, A, the trigger).
TEST_F(Mapping, ARoundsPressesBecomeItsOwn) {
    mapping.setRoundInPlay(true);
    // Press and release both go to the machine, but the expected text has no entry for the
    // releases.
    const auto press = [this](int key) {
        machine.setKey(key, true);
        machine.setKey(key, false);
    };
    press('F');                 // fire: the left button's click
    press(vk::Control);         // fire no more: nothing
    press(vk::LeftButton);      // reload: the right button's click
    press(vk::RightButton);     // reload's own still: its click
    press('K');                 // pause: P typed
    press('P');                 // pause no more
    machine.type('p');          // what a key typed is none of the round's
    press('Q');                 // abandon: Escape typed
    press(vk::Return);          // fire, as the game has it
    press(vk::PadA);            // fire, as the game has it
    press(vk::PadRightTrigger); // fire, the trigger's own
    press(vk::PadStart);        // pause, as the game has it
    press(vk::Space);           // nothing
    machine.changeFocus(false); // passes
    // Fourteen inputs give ten entries: Ctrl, P, the typed p and Space are dropped. 112 is the p
    // that K stands for, 27 is Escape, 13 is Enter, and 195, 202 and 207 are pad A, the right
    // trigger and Start, passed through unchanged.
    EXPECT_EQ(Shown(Polled()), "click1 click2 click2 typed112 typed27 key13 key195 key202 key207 "
                               "other ");
}

TEST_F(Mapping, ARoundsQuestionsAreAnsweredFromTheBoundKeys) {
    mapping.setRoundInPlay(true);
    machine.setKey(vk::F12, true);
    // The game asks about fixed keys, and in a round the mapping takes such a question as one
    // about the action. F12 stands for EndRound, which is on the End key now, so F12 held on the
    // machine does not count.
    EXPECT_FALSE(mapping.isKeyDown(vk::F12)) << "F12 ends no round now";
    machine.setKey(0x23, true);
    EXPECT_TRUE(mapping.isKeyDown(vk::F12)) << "End does";
    machine.setKey('F', true);
    // The left button is bound to Reload here, yet asking for it still means Fire, and F answers.
    EXPECT_TRUE(mapping.isKeyDown(vk::LeftButton)) << "fire held";
    // Released so that the trigger alone can account for the next answer.
    machine.setKey('F', false);
    machine.setKey(vk::PadRightTrigger, true);
    EXPECT_TRUE(mapping.isKeyDown(vk::LeftButton)) << "the trigger's own";

    // Asking whether a key is down takes nothing from the queue, so the presses made above are all
    // still there to be polled.
    EXPECT_EQ(Shown(Polled()), "click1 key202 ") << "F and the trigger fired; F12 and End did not";

    // Outside a round every answer is the machine's.
    mapping.setRoundInPlay(false);
    EXPECT_TRUE(mapping.isKeyDown(vk::F12));
    // The trigger is still held, but no mouse button was pressed on the machine, and outside a
    // round that is what counts.
    EXPECT_FALSE(mapping.isKeyDown(vk::LeftButton));
    machine.type('p');
    machine.setKey(vk::Control, false);
    machine.setKey(vk::Control, true);
    // In a round both of these would be dropped: typed characters are ignored and Ctrl no longer
    // fires.
    EXPECT_EQ(Shown(Polled()), "typed112 key17 ");
    EXPECT_EQ(machine.controls(), controls) << "passed on for the machine's steering";
}

// --- the settings file ----------------------------------------------------------------------

TEST(ControlsInTheSettingsFile, OnlyWhatDiffersIsWrittenAndUnknownNamesArePassedOver) {
    testing_support::TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    Controls controls = DefaultControls();
    ASSERT_TRUE(engine::Bind(controls, Action::Fire, 1, 'F').changed());
    // Start is what this slot holds already, so binding it again clears the slot, which counts as
    // a change.
    ASSERT_TRUE(engine::Bind(controls, Action::Pause, engine::kPadSlot, vk::PadStart).changed());
    engine::SwapFaceButtons(controls);
    ChosenOptions chosen;
    chosen.controls = controls;
    chosen.deadZone = 25;
    ASSERT_TRUE(WriteOptions(path, chosen));
    // Slots 0, 1 and the pad slot are written as Fire1, Fire2 and FirePad. The empty PausePad line
    // is needed: without a line the default Start would come back on reading.
    EXPECT_EQ(testing_support::ReadText(path),
              "[Input]\nDeadZone=25\n\n[Controls]\nFire2=F\nFirePad=b\nReloadPad=y\n"
              "PausePad=\nOptionsPad=x\nGoOnPad=b\nSkipPad=a\nQuitPad=a\nDailyPad=y\n");
    const GameSettings read = ReadSettings(path, "");
    EXPECT_EQ(read.controls.bindings, controls.bindings);
    EXPECT_EQ(read.controls.deadZonePercent, 25);
    EXPECT_TRUE(read.complaints.empty());

    // Back to the game's own: the lines go, the section stays.
    chosen.controls = DefaultControls();
    // An unset dead zone means leave the line alone, not remove it, so DeadZone=25 is still in the
    // file afterwards, while bindings equal to the defaults lose their lines.
    chosen.deadZone.reset();
    ASSERT_TRUE(WriteOptions(path, chosen));
    EXPECT_EQ(testing_support::ReadText(path), "[Input]\nDeadZone=25\n\n[Controls]\n");

    // Four of these lines are refused: an unknown name, a key in a pad slot, a trigger in a key
    // slot and a dead zone of 35. Right Ctrl and the empty Pause1 are accepted.
    const GameSettings odd = ParseSettings("[Controls]\nFire1=Hyper\nFire2=Right Ctrl\n"
                                           "FirePad=F\nReload1=lefttrigger\nPause1=\n"
                                           "[Input]\nDeadZone=35\n",
                                           "");
    // Stops the test on a wrong count, as the checks below index the list.
    ASSERT_EQ(odd.complaints.size(), 4u);
    EXPECT_EQ(odd.complaints[0], "[Controls] Fire1=Hyper in the settings file is no input of this "
                                 "slot (a key as SDL names it, or Mouse Left, Mouse Right, Mouse "
                                 "Middle); it is ignored");
    EXPECT_NE(odd.complaints[1].find("FirePad=F"), std::string::npos);
    EXPECT_NE(odd.complaints[2].find("Reload1=lefttrigger"), std::string::npos);
    EXPECT_NE(odd.complaints[3].find("DeadZone=35"), std::string::npos);
    Controls expected = DefaultControls();
    // Set directly, since Bind would exchange the two slots. The file's line is taken as it
    // stands, and slot 0 keeps its default because Fire1 was ignored, so Fire has Ctrl in both key
    // slots.
    expected[Action::Fire].inputs[1] = vk::Control; // Right Ctrl is Ctrl
    expected[Action::Pause].inputs[0] = 0;          // left empty on purpose
    EXPECT_EQ(odd.controls.bindings, expected.bindings);
    // A refused dead zone leaves the default in force instead of being moved to the nearest valid
    // value.
    EXPECT_EQ(odd.controls.deadZonePercent, engine::DeadZone::kDefault);
    EXPECT_FALSE(ParseSettings("[Input]\nDeadZone=12\n", "").complaints.empty()) << "steps of 5";
}
