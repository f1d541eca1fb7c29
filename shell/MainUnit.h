#pragma once
// The main window: owner of every component of the game and of the game state. Its methods
// are defined in the folder of the subsystem they belong to:
//   shell/     construction, window events, settings file, phase driver
//   game/      scene set-up, round loop and clock, spawning, movement rules, aiming and scoring
//   screens/   picture screens and fades, text drawing, title sequence, name entry
//   highscore/ the high score flow and screen
#include "assets/Background.h"
#include "assets/Cursor.h"
#include "assets/GKILib.h"
#include "assets/gkslib.h"
#include "engine/Backend.h"
#include "engine/Controls.h"
#include "engine/GKAudio.h"
#include "engine/GKInput.h"
#include "engine/GKScreen.h"
#include "engine/GKSystem.h"
#include "engine/OnlineTable.h"
#include "engine/PaletteTypes.h"
#include "engine/StickResponse.h"
#include "shell/Application.h"
#include "shell/Language.h"
#include "shell/Random.h"
#include "shell/SettingsFile.h"
#include "sprites/SimpleSprite.h"
#include "sprites/gkspts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class THighScore;
class TClipSaver;
class TNamePicker;
class TPressLatch;
class TGKFont;
class TOptionsMenu;
class TControlsMenu;
struct TOptionValues;

// The phase of the game cycle, one byte.
enum TGamePhase : uint8_t {
    phTitle = 0,     // set up the next round and run the title sequence
    phPlaying = 1,   // a round is in play; each call runs one display frame
    phRoundOver = 2, // the round has ended; the high score flow comes next
    phAborted = 3,   // abandoned with Escape; back to the title without high scores
    phHighScore = 4, // run the high score flow
    phQuit = 5,      // close the main window and end the program
};

// Figure kinds, stored in a sprite's Kind.
enum : int32_t {
    fkRemoved = -1,
    fkGross = 0,
    fkMittel = 1,
    fkKlein = 2,
    fkGanzKlein = 4,
    fkSinking = 9,
    fkCursor = 10,
    fkDot = 11,
    fkBubble = 20,
    fkDigit = 30,
    fkUBoot = 40,
    fkUBootSinking = 41,
};

// SpawnBubble's sentinel: a random column for X, the bottom of the scene for Y.
constexpr int32_t kRandomPlace = 16777215;

class TAAForm {
  public:
    // Creates the window from its stored form: the components with their settings and data
    // (image and sound libraries, background layers), then runs FormCreate. ProgramDir is the
    // folder of the program file; filesDir the folder of the settings and high score files
    // (platform/FilesFolder.h), empty for the program's folder.
    TAAForm(TApplication& application, const std::string& programDir,
            const std::string& filesDir = {});
    ~TAAForm();
    TAAForm(const TAAForm&) = delete;
    TAAForm& operator=(const TAAForm&) = delete;

    // Shows and activates the window (the display initialises) and runs the message loop
    // until the window closes; then the window is destroyed (settings saved).
    void Run();
    // Closes the main window: the message loop ends.
    void Close();

    // --- components ---------------------------------------------------------------------
    TApplication& Application;
    TGKSystem System;
    TGKScreen GKScreen;
    TGKImageLib MainImageLib;
    TGKBackground GKBackground;
    TGKSpriteMgr GKSpriteMgr;
    TGKSoundLib GKSoundLib;
    TGKAudio GKAudio;
    TGKInput GKInput;
    // The screen's cursor list.
    std::map<int, TCursorImage> Cursors;

    // --- window events (shell/) ---------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormKeyPress(char& Key);
    // Keys and a game controller's buttons that stand for the mouse's buttons, P and Escape in
    // a round (game/Controls.cpp).
    void FormKeyDown(int Key);
    void FormDestroy();
    void LoadSettings();
    void SaveSettings();
    // Gives the components the volume, scaling and aim speed of the game state.
    void ApplyOptions();
    // Writes the options whose values differ between the two into the settings file.
    void SaveOptions(const TOptionValues& Before, const TOptionValues& After);
    std::string SettingsFileName() const;

    // --- phase driver (shell/PhaseDriver.cpp) -------------------------------------------
    void ApplicationIdle(bool& Done);
    // Told when a round opens, after the title sequence and name entry, with the random
    // generator's state from before the round was set up; and when it has reached its end (the
    // clock, or F12). A round abandoned with Escape, or by closing the window, never ends.
    std::function<void(uint32_t RandomState)> OnRoundOpening;
    std::function<void()> OnRoundOver;
    // What the online score table answered for the round just ended, once it has; asked by
    // the high score screen, which shows it in its footer. Unset without an online table.
    std::function<std::optional<engine::ScoreAnswer>()> OnlineAnswer;
    // False for a form that only replays a recorded round: it leaves the settings file alone.
    bool savesSettings = true;
    // The online score table's address where one is named (the entry point sets it), shown on
    // the options screen, which lets the player turn the sending off and on (FOnlineEnabled).
    std::string OnlineTableAddress;

    // --- the online table's tickets (shell/RoundTicket.cpp) -----------------------------
    // Where the player named an online table: its tickets. One is asked for as name entry
    // opens; if it comes in time the round is set up anew on its seed and recorded with it.
    // Unset without an online table; the caller keeps it alive as long as the form.
    engine::TicketSource* Tickets = nullptr;
    // Whether the second title picture offers the daily round, the same round for everyone.
    bool OffersDailyRound() const { return Tickets && FOnlineEnabled && Tickets->available(); }
    // Asks for the next round's ticket (`Daily`: today's round), or takes the spare ticket of
    // that kind: one that took no round, its round abandoned or begun before it came, kept for
    // engine::kLongestSpareTicketMs.
    void AskForTicket(bool Daily);
    // Waits for the ticket asked for, at most until engine::kLongestTicketWaitMs after asking;
    // when it came, seeds the random generator from it and sets the round up again. Returns the
    // generator's state the round is set up from: the ticket's seed, or `RandomState`. A ticket
    // that comes later is kept as the spare.
    uint32_t TakeTicket(uint32_t RandomState);
    // The round in play was abandoned: its ticket, which took no round, is the spare.
    void KeepUnusedTicket();
    // Whether the round asked for is today's round.
    bool DailyRoundAsked() const { return FTicketDaily; }
    // The ticket of the round in play, if one came in time.
    std::optional<engine::Ticket> FRoundTicket;
    // Whether the player chose today's round for the next round (the second title picture).
    bool FDailyChosen = false;
    // Whether the round in play is today's round: its ticket is the day's.
    bool DailyRound() const { return FRoundTicket && !FRoundTicket->day.empty(); }

    // --- hunt (game/) -------------------------------------------------------------------
    void GKScreenInitialize();
    void StartRound();
    // The fade from the name screen into the round's opening frame; the round is then in play.
    void OpenRound();
    void GKScreenFlip();
    void PlayFrame(bool Opening);
    // The magazine (with its blinking hint when empty), the score and the clock, as the last
    // frame showed them.
    void DrawRoundDisplays();
    // The round's last frame without the crosshair, on the back buffer: its scene and its
    // displays. A paused round and a replay's last card show it dimmed.
    void DrawRoundStill();
    int32_t AddSprite(int32_t Kind, int32_t X, int32_t Y, int32_t Animation);
    void SpawnZandrel();
    void SpawnBubble(int32_t X, int32_t Y);
    bool OutOfView(int32_t X, const TGKSprite& Sprite);
    int32_t LayerScroll(int32_t Layer);
    void GKSpriteMgrSpriteMoved(TGKSprite* Sprite);
    void GKSpriteMgrAnimationEnd(TGKSprite* Sprite);
    void KillSprite(TGKSprite* Sprite);
    void AimAndShoot();
    void ScoreHit(TGKSimpleSprite* Sprite);

    // --- pause (game/Pause.cpp) ---------------------------------------------------------
    // A round pauses while the window is without focus or minimised, or after P until P
    // again; nothing else is affected.
    void WindowFocusChanged(bool focused);
    void TogglePause();
    // A controller unplugged mid-round pauses it until P or Start.
    void PadRemoved();
    bool RoundPaused() const { return FPausedByPlayer || FPausedByFocus; }
    // One idle call in phase phPlaying: the display's frame, or while paused the pause
    // picture (once) and a rest of the loop.
    void RoundIdle(bool& Done);
    // The round's still, dimmed, with PAUSE and how to go on.
    void ShowPausePicture();

    // --- screens (screens/) -------------------------------------------------------------
    void LoadPicture(const std::string& Name, bool Paint, TPalette& Palette);
    void ShowPicture(const std::string& Name);
    void DrawGlyphText(int32_t X, int32_t Y, const std::string& Text, bool RightAlign);
    void DrawCentredGlyphText(int32_t CentreX, int32_t Y, const std::string& Text);
    // How wide the text is in the glyph font.
    int32_t MeasureGlyphText(const std::string& Text);
    void DrawOutlinedText(int32_t X, int32_t Y, const std::string& Text, uint32_t Colour);
    // The same, smaller: a line in a picture's footer.
    void DrawFooterText(int32_t X, int32_t Y, const std::string& Text, uint32_t Colour);
    // The box the outlined text takes: X width, Y height; and that of a footer's line.
    TPoint MeasureOutlinedText(const std::string& Text);
    TPoint MeasureFooterText(const std::string& Text);
    // Shows the picture on the back buffer dimmed, through darkened colours and with its pixels
    // unchanged, and what DrawWords draws over it at full brightness.
    void FlipDimmed(const std::function<void()>& DrawWords);
    void TitleSequence();
    // What the player asks of a title picture on one look: its clicks taken from the queue.
    struct TitleAsks {
        bool goOn = false, leave = false, options = false, daily = false;
    };
    TitleAsks LookAtTitle(const std::string& Picture, TPressLatch& Keys, bool Second);
    // Every input of the title pictures' actions, once each.
    std::vector<int> TitleInputs();
    // Whether an input of the action is held, or was pressed as the picture came up.
    bool ActionHeld(engine::Action Action, TPressLatch* Keys = nullptr);
    // Whether the left button was clicked since the last look (the mouse-down latch); the
    // click is taken.
    bool TakeLeftClick();
    // A title picture with the options label in its footer; Keys, where given, looks at the
    // picture's keys while it fades in.
    void ShowTitlePicture(const std::string& Name, TPressLatch* Keys = nullptr);
    // On a title picture: whether the player asks for the options (O, a controller's Y, or the
    // label clicked or tapped); if so, the options screen, and back to the picture once the
    // press that closed it has been let go. True when the options were shown. Keys: the
    // picture's presses so far; LabelClicked: a click on the label was taken from the queue.
    bool OfferOptions(const std::string& Picture, TPressLatch* Keys = nullptr,
                      bool LabelClicked = false);
    bool OptionsAsked(TPressLatch* Keys, bool LabelClicked);
    // The picture's hints of its keys drawn over as the player bound them, where they differ
    // from the game's first keys (screens/TitleKeyHints.cpp).
    void DrawTitleKeys(const std::string& Picture);
    // Whether a point is on the options label (with a margin for fingers).
    bool OnOptionsLabel(TPoint Point);
    void DrawOptionsLabel();
    // The same for the online tables, on the second picture where a table is named: T, or its
    // label clicked or tapped (screens/TitleTablesLabel.cpp).
    bool OfferOnlineTables(const std::string& Picture, TPressLatch* Keys = nullptr,
                           bool LabelClicked = false);
    bool OnTablesLabel(TPoint Point);
    void DrawTablesLabel();
    // A title picture's key hints and labels: the options', and on the second picture the
    // online tables'.
    void DrawTitleLabels(const std::string& Picture);
    // A title picture shown again after a screen opened from it, once its keys are let go.
    void BackToTitlePicture(const std::string& Picture);
    // The options screen over the dimmed picture on show, until Escape, B or its Back item.
    void RunOptions();
    // Its controls page over the same backdrop, until Escape, B or its Back item; every choice
    // takes effect at once (ChangeOptions) and is kept in Values.
    void RunControls(TOptionValues& Values, const TGKSurface& Backdrop);
    void DrawControls(const TControlsMenu& Menu, const TOptionValues& Values);
    TOptionValues CurrentOptions();
    // Makes the values the game's: every component told at once; the volume with a sample.
    void ChangeOptions(const TOptionValues& Values);
    void DrawOptions(const TOptionsMenu& Menu, const TOptionValues& Values);
    void EnterName();
    // Drops every press made so far, queued or latched (typed characters, clicks, keys): a press
    // is consumed on the screen it was made on and never reaches the next one. Every picture
    // screen starts with it, and so does a round.
    void ConsumePresses();
    // The name picker for a game controller, drawn over the name screen's lower part.
    void DrawNamePicker(const TNamePicker& Picker);

    // --- a clip of the round (screens/ClipOffer.cpp) -------------------------------------
    // Where the entry point gives one: the clip of the round just ended, or of the one watched,
    // made on a thread while the screen goes on. Unset: nothing is offered.
    TClipSaver* ClipSaver = nullptr;
    // The offer's lines as things stand: the offer, how far the clip has come, where it went
    // or that it failed; none without a round to make a clip of.
    std::vector<std::string> ClipOfferLines();
    // Draws them, the first with its top left corner at X, Y.
    void DrawClipOffer(int32_t X, int32_t Y);
    // One look while a screen waits: C, a controller's X, or a click on the offer drawn at X, Y
    // starts the clip.
    void OfferClip(int32_t X, int32_t Y);
    // Whether a point is on the offer drawn at X, Y (with a margin for fingers), where there is
    // one: a click there is the clip's, not the screen's.
    bool OnClipOffer(int32_t X, int32_t Y, TPoint Point);

    // --- high scores (highscore/) -------------------------------------------------------
    void RunHighScores();
    // The online tables, opened from the second title picture: the high score screen without a
    // round, its first page today's table.
    void RunOnlineTables();
    // Where the player named an online table: its pages and recordings. Unset without one; the
    // caller keeps it alive as long as the form.
    engine::OnlineTables* OnlineTables = nullptr;
    bool OffersOnlineTables() const { return OnlineTables && FOnlineEnabled; }
    // Plays a recording in the window (the entry point sets it; recording/WatchRound.h): an
    // entry of the online table with the viewer's keys, to its last card or until the viewer
    // leaves; or the title's round when nobody plays, which any key or button ends (true then).
    std::function<bool(const std::vector<uint8_t>& Recording, bool TitleRound)> WatchRecording;
    // The best kept local recording that replays, for the title to play when no online one
    // comes (the entry point sets it).
    std::function<std::optional<std::vector<uint8_t>>()> BestKeptRecording;
    // Keys, where given, looks at the table's keys while it fades in.
    void ShowHighScores(THighScore& Table, int32_t Place, TPressLatch* Keys = nullptr);
    // The keys that leave the high score table: those of going on and of skipping a picture.
    std::vector<int> TableKeys();
    // The table's rows, and the round's result in the footer.
    void DrawHighScoreTable(THighScore& Table, int32_t Place);
    void ShowOnlineAnswer(THighScore& Table, int32_t Place, const engine::ScoreAnswer& Answer);
    void ShowClipProgress(THighScore& Table, int32_t Place,
                          const std::optional<engine::ScoreAnswer>& Answer);

    // A uniform integer 0 ... N - 1 from the game's one generator.
    int32_t Random(int32_t N) { return FRandom.Random(N); }
    TRandomGenerator& RandomGenerator() { return FRandom; }

    // --- game state ----------------------------------------------------------------------
    int32_t FRemovalCount = 0;
    int32_t FSwimmerCount = 0;
    TRect FView{};
    TRect FWorld{};
    int32_t FScreenWidth = 0;
    int32_t FScreenHeight = 0;
    int32_t FShotsLeft = 0;
    int32_t FScore = 0;
    double FClockShown =
        0; // the time left that the round's clock showed in its last frame, in days
    int32_t FShotsFired = 0;  // shots fired in the round in play
    int32_t FHits = 0;        // shots that scored (a zandrel or the submarine)
    double FRoundStart = 0.0; // days; -1.0 while the round clock has not started
    TGamePhase FPhase = phTitle;
    std::string FProgramDir;
    std::string FFilesDir; // where "Zandrel.ini" and "Highscore.dat" live, ending in a delimiter
    std::string FPlayerName;
    std::string FTypedKeys; // typed characters name entry has not taken yet, oldest first
    // Keys, mouse buttons and pad buttons pressed outside a round, oldest first, until a screen
    // takes them (the controls page binds them) or they are dropped with the other presses.
    std::vector<int> FInputPresses;
    void TakeInputPress(int Input);
    TLanguage FLanguage = TLanguage::German; // the pictures' and the round's words
    bool FRumble = true;                     // game controllers vibrate on a hit
    int FVolume = engine::kFullVolume;       // every sound's loudness, 0 ... 10
    engine::Scaling FScaling = engine::Scaling::Sharp;
    int FAimSpeed = engine::AimSpeed::kNormal; // the stick's and arrow keys' pointer speed
    bool FOnlineEnabled = true;                // rounds go to the online table where one is named
    TitleRoundSetting FTitleRound = TitleRoundSetting::On; // the title plays a round when idle
    // The player's keys, buttons and stick dead zone (engine/Controls.h).
    engine::Controls FControls = engine::DefaultControls();
    bool FHoldToFire = false; // fire held fires again, at most 4 shots a second (game/Aiming.cpp)
    bool FAutoReload = false; // an emptied magazine reloads by itself
    int32_t FFramesSinceShot = 0; // frames of play since the last shot, counted up to a pause
    TPalette FGamePalette{};

  private:
    void LoadStoredForm();
    void PauseRound();
    void ResumeRound();

    TRandomGenerator FRandom;
    std::string FProgramFile;
    std::unique_ptr<TGKFont> FOutlineFont;
    std::unique_ptr<TGKFont> FFooterFont; // the same letters, smaller: a line in a footer
    bool FDestroyed = false;
    // How the picture was shown when the game last ended, from the settings file.
    std::optional<engine::DisplayMode> FRememberedDisplay;
    bool FPausedByPlayer = false;
    bool FPausedByFocus = false;
    bool FPausePictureShown = false;
    bool FResumed = false;
    double FPauseStart = 0.0; // days
    // A ticket as the game holds it: of which kind, and since when (the tick of its asking).
    struct HeldTicket {
        engine::Ticket ticket;
        bool daily = false;
        uint32_t since = 0;
    };
    std::unique_ptr<engine::TicketRequest> FTicketRequest;
    uint32_t FTicketAskedAt = 0; // the tick
    bool FTicketDaily = false;
    uint32_t FRoundTicketSince = 0;
    std::optional<HeldTicket> FSpareTicket;
    std::unique_ptr<engine::TicketRequest> FLateTicket; // given up on, of FTicketDaily's kind
    bool FLateTicketDaily = false;
    uint32_t FLateTicketSince = 0;

    friend class TAAFormTestAccess;
};
