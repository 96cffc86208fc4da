#include "base/BcState.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/MainMenuState.h"
#include "game/frontend/PartyConfigMenu.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyIntroState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsFlashMenu.h"
#include "tests/game/party/PartyGameTable.h"
#include "tests/game/party/SweepThrower.h"
#include "tests/game/party/TableStateCheck.h"
#include "tests/support/GameProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/InProcessGame.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include "render/RcDevice.h"
#include "scene/GsScreenRecorder.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/tools/content/FramePicture.h"
#include "tests/tools/content/ReferenceFrames.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenPictures.h"
#include "tests/tools/content/WinnerShown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace party_table;

// Frames (60 a second) the run gives each wait before it gives up.
constexpr int kMenuFrames = 1200;
constexpr int kDartFrames = 3000;
constexpr int kSettleFrames = 1500;
// Frames between two keys in a menu.
constexpr int kKeyGap = 6;
// Every this many frames the run keeps a picture, to compare with the program's replay.
constexpr int kShotEvery = 250;
constexpr int kShotLimit = 200000;

// ---- The games of the run: two players (the crickets four), one game a mode, written as
// the rules' table writes them.
// clang-format off

// Clock for two: player 2 is nearer the centre in the first round and goes round alone.
constexpr Step kClockForTwo[] = {
    order(1, "s20", 0.30f), order(2, "ob", 0.05f),
    start(2),
    dart(2, "s1", 1, kAny, 1), dart(2, "t2", 2, kAny, 2), dart(2, "d3", 3, kAny, 3),
    next(1), missVisit(1), next(2),
    dart(2, "s4", 4, kAny, 4), dart(2, "s5", 5, kAny, 5), dart(2, "s6", 6, kAny, 6),
    next(1), missVisit(1), next(2),
    dart(2, "s7", 7, kAny, 7), dart(2, "s8", 8, kAny, 8), dart(2, "s9", 9, kAny, 9),
    next(1), missVisit(1), next(2),
    dart(2, "s10", 10, kAny, 10), dart(2, "s11", 11, kAny, 11), dart(2, "s12", 12, kAny, 12),
    next(1), missVisit(1), next(2),
    dart(2, "s13", 13, kAny, 13), dart(2, "s14", 14, kAny, 14), dart(2, "s15", 15, kAny, 15),
    next(1), missVisit(1), next(2),
    dart(2, "s16", 16, kAny, 16), dart(2, "s17", 17, kAny, 17), dart(2, "s18", 18, kAny, 18),
    next(1), missVisit(1), next(2),
    dart(2, "s19", 19, kAny, 19), dart(2, "s20", 1000, kAny, 20),
    winner(2),
};

// Killer for two: the numbers 5 and 12; player 1 becomes a killer and takes player 2's only
// life.
constexpr Step kKillerForTwo[] = {
    order(1, "s5", 0.60f), order(2, "s12", 0.60f),
    number(1, 5), number(2, 12),
    start(1),
    dart(1, "s5", 0x10, kAny, 5, 1), dart(1, "s5", 0x10, kAny, 5, 2),
    dart(1, "s5", 1001, kAny, 5, 3),
    next(2),
    dart(2, "s12", 0x800, kAny, 12, 1), dart(2, "m", -1, kAny, 12, 1),
    dart(2, "m", -1, kAny, 12, 1),
    next(1),
    dart(1, "s12", 0x800, kAny, 5, 3),
    loseLife(2, 1, 0), count(1), firstIn(1),
    winner(1),
};

// Odd man in for two: player 1's visit totals 9, player 1 is out and player 2 wins.
constexpr Step kOddManInForTwo[] = {
    start(1),
    dart(1, "s5", 5, 5), dart(1, "s3", 8, 8), dart(1, "s1", 9, 9),
    count(1), firstIn(2),
    winner(2),
};

// clang-format on

struct RunGame
{
    const char* title;
    int32_t mode;
    int32_t players;
    std::span<const Step> steps;
};

constexpr RunGame kRunGames[] = {
    {"standard 701", 0, 2, kStandard701},
    {"standard 501", 1, 2, kStandard501},
    {"standard 301", 2, 2, kStandard301},
    {"clock", 3, 2, kClockForTwo},
    {"clock backwards", 4, 2, kClockReverse},
    {"clock doubles and trebles", 5, 2, kClockDoublesTrebles},
    {"black and white", 6, 2, kBlackAndWhiteHigher},
    {"US cricket", 7, 4, kCricketUs},
    {"UK cricket", 8, 4, kCricketUk},
    {"fives", 9, 2, kFives},
    {"21", 10, 2, kTwentyOne},
    {"killer", 11, 2, kKillerForTwo},
    {"knockout", 12, 2, kKnockout},
    {"odd man in", 13, 2, kOddManInForTwo},
    {"shanghai", 14, 2, kShanghai},
};

using party_test::expectTableState;
using party_test::SweepThrower;
using Aim = SweepThrower::Aim;

bool isCricket(int32_t mode)
{
    return mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk;
}

// The run: the program on a copy of the sample content, stepped by keys from the language
// menu through the main menu into each party game and back.
class PartyRun
{
public:
    explicit PartyRun(InProcessGame& game) : m_game(game) {}

    // ---- Frames and keys

    // One frame; a throw's key goes up in the frame after its press.
    bool frame()
    {
        if (m_releaseSpace)
        {
            m_game.keyUp(kSpace);
            m_releaseSpace = false;
        }
        const bool running = m_game.frame();
        m_releaseSpace = m_spaceDown;
        m_spaceDown = false;
        return running;
    }

    void press(int key)
    {
        m_game.keyDown(key);
        frame();
        m_game.keyUp(key);
        frame();
    }

    void idle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            frame();
    }

    // Frames until `done` holds (checked before each); false when it never did.
    bool until(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            if (!frame())
                return false;
        }
        return done();
    }

    // ---- The states

    // The state of that name among the top state and its current children, or null.
    static BcState* state(const char* name)
    {
        for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
            if (s->name().equalsNoCase(name))
                return s;
        return nullptr;
    }

    template <class T> static T* menuTakingInput(const char* name)
    {
        auto* menu = dynamic_cast<T*>(state(name));
        const bool ready = menu && menu->stage() == BcState::kRunning && !menu->currentChild() &&
                           menu->flashMenu &&
                           menu->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
        return ready ? menu : nullptr;
    }

    template <class T> T* openMenu(const char* name)
    {
        T* menu = nullptr;
        until([&] { return (menu = menuTakingInput<T>(name)) != nullptr; }, kMenuFrames);
        EXPECT_NE(menu, nullptr) << name << " never took input";
        return menu;
    }

    // The yes/no box open over `owner`, on its left choice.
    ConfirmState* openQuestion(BcState* owner)
    {
        ConfirmState* box = nullptr;
        until(
            [&]
            {
                box = owner ? dynamic_cast<ConfirmState*>(owner->currentChild()) : nullptr;
                return box && box->stage() == BcState::kRunning &&
                       box->choice == ConfirmState::kLeftChoice;
            },
            kMenuFrames);
        EXPECT_NE(box, nullptr) << "no question";
        return box;
    }

    PartyGameState* party() const
    {
        return dynamic_cast<PartyGameState*>(state("PartyGameState"));
    }
    PartyPlayState* play() const
    {
        PartyGameState* game = party();
        return game ? dynamic_cast<PartyPlayState*>(game->currentChild()) : nullptr;
    }
    PartyPlayer& player(int32_t index) const { return *party()->player(index); }
    PartyPlayer& current() const { return player(party()->currentPlayer()); }

    // ---- From the menus into a party game and back

    void chooseLanguage()
    {
        openMenu<ZezovMenuState>("LanguageSelectMenuState");
        press(kReturn);
    }

    // From the main menu into the party game of `run`: its mode, two players (the crickets
    // take the four the menu writes), difficulty 0, scheme A, confirmed.
    void startParty(const RunGame& run)
    {
        MainMenuState* mainMenu = openMenu<MainMenuState>("MainMenuState");
        ASSERT_NE(mainMenu, nullptr);
        for (int i = 0; i < 6 && mainMenu->flashMenu->currentOption() != 1; ++i)
        {
            press(kDown);
            idle(kKeyGap);
        }
        ASSERT_EQ(mainMenu->flashMenu->currentOption(), 1u) << "the party games' option";
        press(kReturn);

        PartyMenuState* modes = openMenu<PartyMenuState>("PartyMenuState");
        ASSERT_NE(modes, nullptr);
        for (int32_t step = 0; step < run.mode; ++step)
        {
            press(kDown);
            ASSERT_TRUE(until([&] { return !modes->sliding(); }, kMenuFrames));
            idle(kKeyGap);
        }
        EXPECT_EQ(modes->currentMode, run.mode);
        press(kReturn);

        PartyConfigMenu* setUp = openMenu<PartyConfigMenu>("PartyConfigMenu");
        ASSERT_NE(setUp, nullptr);
        EXPECT_EQ(PartySettings::instance()->partyMode(), run.mode);
        press(kDown);
        ASSERT_TRUE(until(
            [&] { return setUp->flashMenu->currentOption() == PartyConfigMenu::kDifficultyItem; },
            kMenuFrames));
        idle(kKeyGap);
        for (int step = 0; step < 2; ++step)
        {
            press(kLeft);
            idle(kKeyGap);
        }
        EXPECT_EQ(setUp->difficulty, 0);
        EXPECT_EQ(setUp->playersChoice, 0);
        EXPECT_EQ(setUp->controlChoice, 0);
        press(kReturn);
        ConfirmState* box = openQuestion(setUp);
        ASSERT_NE(box, nullptr);
        press(kRight);
        ASSERT_TRUE(until([&] { return box->choice == ConfirmState::kRightChoice; }, kMenuFrames));
        idle(kKeyGap);
        press(kReturn);

        ASSERT_TRUE(until([&] { return party() != nullptr; }, kMenuFrames)) << "no party game";
        const PartySettings* settings = PartySettings::instance();
        EXPECT_EQ(settings->partyMode(), run.mode);
        EXPECT_EQ(settings->difficulty(), 0);
        EXPECT_EQ(settings->controlScheme(), 0);
        EXPECT_EQ(settings->playerCount(), run.players);
        EXPECT_EQ(party()->mode(), run.mode);
        EXPECT_EQ(party()->playerCount(), run.players);

        // The intro holds on the mode's logo until "Action".
        ASSERT_TRUE(until(
            [&]
            {
                auto* intro = party() ? dynamic_cast<PartyIntroState*>(party()->currentChild())
                                      : nullptr;
                return intro && intro->step() == PartyIntroState::kWaitForAction;
            },
            kMenuFrames))
            << "the intro never waited for the player";
        press(kReturn);
        ASSERT_TRUE(until([&] { return play() != nullptr; }, kMenuFrames)) << "no play";
    }

    // The game over: the winner's spin until "Action", then "no" to another game, and the
    // main menu again. Its screen, drawn once with the screen recorder on, is held against
    // its reference frame as `title`, and its winner must be named and marked (WinnerShown).
    void leaveParty(const std::string& title, ReferenceFrames& references)
    {
        PartyGameState* game = party();
        ASSERT_NE(game, nullptr);
        idle(30);
        ASSERT_NE(state("PartyOverState"), nullptr) << "the game over waits for the player";
        checkGameOver(title, references);
        press(kReturn);
        ConfirmState* box = openQuestion(game);
        ASSERT_NE(box, nullptr) << "play again?";
        press(kReturn); // the left choice: no
        ASSERT_TRUE(until([&] { return menuTakingInput<MainMenuState>("MainMenuState"); },
                          kMenuFrames))
            << "no main menu after the party game";
        EXPECT_EQ(party(), nullptr);
    }

    void checkGameOver(const std::string& title, ReferenceFrames& references)
    {
        GsScreenRecorder::instance();
        frame();
        const sys::HeadlessPresenter* shown = RcDevice::instance()->headlessPresenter();
        for (const std::string& fault : WinnerShown::faults(*party(), *GsScreenRecorder::instance(),
                                                            m_pictures, ScreenLooks(shown)))
            ADD_FAILURE() << title << ": " << fault;
        if (shown && !shown->frame().empty())
            references.check("English: " + title + ", over",
                             FramePicture(shown->width(), shown->height(), shown->frame()));
        GsScreenRecorder::destroyInstance();
    }

    // ---- The darts

    // True while the play state waits for the current player's throw.
    bool waitsForThrow() const
    {
        const PartyGameState* game = party();
        return game && SweepThrower::waitsForThrow(play(), *game);
    }

    void settle()
    {
        until([&] { return !play() || waitsForThrow(); }, kSettleFrames);
        if (play())
        {
            ASSERT_TRUE(waitsForThrow()) << "the game does not come back to a throw";
        }
    }

    bool inFlight(bool firstRound) const { return SweepThrower::inFlight(play(), firstRound); }

    // Aims player `index`'s dart on the sweep and presses "PartyThrow" on the frame after the
    // crosshair's looked-up bed was the wanted one; runs on until the dart has landed.
    void throwDart(int32_t index, const Aim& aim)
    {
        settle();
        ASSERT_NE(play(), nullptr) << "the game is over";
        ASSERT_EQ(party()->currentPlayer(), index) << "not this player's turn";
        const bool firstRound = play()->phase() == PartyPlayState::kFirstRound;
        PartyPlayer& thrower = current();
        SweepThrower sweep(aim, 0.01f);
        int32_t frames = 0;
        for (; frames < kDartFrames && waitsForThrow(); ++frames)
        {
            if (sweep.pressNow(thrower, party()->lastDistance()))
            {
                m_game.keyDown(kSpace);
                m_spaceDown = true;
            }
            frame();
        }
        ASSERT_LT(frames, kDartFrames) << "the dart was never thrown";
        ASSERT_TRUE(until([&] { return !inFlight(firstRound); }, kSettleFrames))
            << "the dart never landed";
    }

    // ---- The table's steps

    void replay(const RunGame& run)
    {
        for (size_t i = 0; i < run.steps.size(); ++i)
        {
            SCOPED_TRACE(std::string(run.title) + ", step " + std::to_string(i));
            const Step* next = i + 1 < run.steps.size() ? &run.steps[i + 1] : nullptr;
            replayStep(run, run.steps[i], next);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    static void expectField(int32_t actual, int32_t expected, const char* field)
    {
        if (expected != kAny)
        {
            EXPECT_EQ(actual, expected) << field;
        }
    }

    void replayStep(const RunGame& run, const Step& step, const Step* next)
    {
        switch (step.kind)
        {
        case StepKind::kOrder:
        {
            // The distance only where the bed reaches it: it decides who starts.
            Aim aim = SweepThrower::aimAt(step.bed);
            if (run.mode != PartyPlayer::kKiller && SweepThrower::reaches(aim.ring, step.distance))
                aim.distance = step.distance;
            throwDart(step.player - 1, aim);
            break;
        }
        case StepKind::kStart:
            settle();
            ASSERT_NE(play(), nullptr);
            EXPECT_EQ(play()->phase(), PartyPlayState::kAim);
            EXPECT_EQ(party()->currentPlayer(), step.value - 1) << "the starting player";
            break;
        case StepKind::kSides:
            for (int32_t i = 0; i < party()->playerCount(); ++i)
            {
                const bool bats = (i & 1) == step.value - 1;
                EXPECT_EQ(player(i).isBatting(), bats ? 1 : 0) << "player " << i + 1;
            }
            break;
        case StepKind::kNumber:
            settle();
            ASSERT_NE(play(), nullptr);
            EXPECT_EQ(play()->killerNumber(step.player - 1), step.value);
            break;
        case StepKind::kDart:
            replayDart(step, next);
            break;
        case StepKind::kMissVisit:
            for (int32_t dart = 0; dart < 3; ++dart)
            {
                throwDart(step.player - 1, SweepThrower::aimAt("m"));
                ASSERT_NE(play(), nullptr);
                EXPECT_EQ(play()->lastResult(), PartyPlayer::kResultNothing);
            }
            break;
        case StepKind::kLoseLife:
            EXPECT_EQ(player(step.player - 1).lives(), step.lives);
            EXPECT_EQ(player(step.player - 1).isOut(), step.value);
            break;
        case StepKind::kNext:
            settle();
            EXPECT_EQ(party()->currentPlayer(), step.value - 1);
            break;
        case StepKind::kTarget:
            if (step.player - 1 == party()->currentPlayer())
                settle(); // a killer's victims are refilled while it aims
            expectTableState(*party(), step);
            break;
        case StepKind::kWinner:
            expectWinner(run, step.value - 1);
            break;
        case StepKind::kSounds:
            break; // heard, not shown: the party tests listen to the rules' sounds
        default:
            // The steps the game only has to show.
            EXPECT_TRUE(expectTableState(*party(), step)) << "a step the replay does not know";
            break;
        }
    }

    void replayDart(const Step& step, const Step* next)
    {
        const int32_t index = step.player - 1;
        throwDart(index, SweepThrower::aimAt(step.bed));
        if (::testing::Test::HasFatalFailure())
            return;
        const bool over = play() == nullptr;
        if (!over)
        {
            EXPECT_EQ(play()->lastResult(), step.value) << step.bed;
        }
        PartyPlayer& thrower = player(index);
        // Lives and darts that the play state changes itself in the same frame are checked
        // by the steps that follow.
        const bool lifeFollows =
            next && next->kind == StepKind::kLoseLife && next->player == step.player;
        const bool visitEnds =
            next && next->kind == StepKind::kEndVisit && next->player == step.player;
        expectField(thrower.score(), step.score, "score");
        expectField(thrower.progress(), step.progress, "progress");
        if (!lifeFollows)
            expectField(thrower.lives(), step.lives, "lives");
        if (!visitEnds && step.value != PartyPlayer::kResultBust && !over)
            expectField(thrower.zezovThrown(), step.thrown, "darts thrown");
    }

    // The play state ends with the winner, and the game over follows it.
    void expectWinner(const RunGame& run, int32_t index)
    {
        ASSERT_TRUE(until([&] { return play() == nullptr; }, kSettleFrames))
            << "the play state does not end with the winner";
        ASSERT_TRUE(until([&] { return state("PartyOverState") != nullptr; }, kSettleFrames))
            << "no game over";
        ASSERT_NE(party(), nullptr);
        EXPECT_EQ(party()->winner(), isCricket(run.mode) ? (index & 1) : index);
        EXPECT_EQ(party()->quit(), 0);
    }

private:
    ScreenPictures m_pictures;
    InProcessGame& m_game;
    bool m_spaceDown = false;
    bool m_releaseSpace = false;
};

// The fifteen modes in groups, each group one run of the program on the sample content.
class ContentPartyRun : public ::testing::Test
{
protected:
    ContentPartyRun() : m_cwd(m_data.path())
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
        // The runs compare their pictures with the replay's and read none at a place.
        m_drawnSmall = GeneratedContent::drawAt(m_data.path(), 320, 240);
        m_shots.clear();
        for (int frame = kShotEvery; frame <= kShotLimit; frame += kShotEvery)
        {
            m_shots += std::to_string(frame);
            m_shots += " ";
        }
        InProcessGame::setEnvironment(m_environment, m_lock.path(), m_documents.path());
        m_environment.set("ZEZOV_CAPTURE_FRAMES", m_shots.c_str());
        m_environment.set("ZEZOV_CAPTURE_DIR", m_captures.path().c_str());
        m_environment.set("LC_ALL", nullptr);
        m_environment.set("LC_MESSAGES", nullptr);
        m_environment.set("LANG", "en_US.UTF-8");
    }

    // Plays the modes of `games` in turn from the language menu on; with `replay`, the game
    // program then replays the keys of the run and must show the same pictures.
    void playModes(std::span<const RunGame> games, bool replay)
    {
        ASSERT_TRUE(GeneratedContent::instance().succeeded());
        ASSERT_TRUE(m_drawnSmall);
        std::string out;
        std::string script;
        // Each game's end is held against its reference frame, in this test's section.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string section = test->name();
        if (section.rfind("LongRun", 0) == 0)
            section.erase(0, 7);
        ReferenceFrames references(ReferenceFrames::fromEnvironment(), section);
        {
            InProcessGame game;
            PartyRun run(game);
            run.chooseLanguage();
            for (const RunGame& party : games)
            {
                SCOPED_TRACE(party.title);
                const uint64_t first = game.nextFrame();
                run.startParty(party);
                if (!HasFatalFailure())
                    run.replay(party);
                if (!HasFatalFailure())
                    run.leaveParty(party.title, references);
                m_frames.push_back(static_cast<int>(game.nextFrame() - first));
                if (HasFatalFailure())
                    break;
            }
            EXPECT_EQ(game.finish(), 0);
            out = game.output();
            script = game.script();
        }
        // The failures were reported while the program's output was collected.
        printFailures(out);
        const ReferenceFrames::Outcome frames = references.finish(!HasFatalFailure());
        std::printf("%s\n", frames.summary().c_str());
        if (!frames.failure().empty())
            ADD_FAILURE() << frames.failure();
        for (size_t i = 0; i < m_frames.size(); ++i)
            std::printf("%s: %d frames\n", games[i].title, m_frames[i]);
        if (HasFatalFailure())
            return;

        // The language menu opened once, at the start; nothing was missing.
        EXPECT_EQ(linesWith(out, "GsFlashMenu \"language_select\": input state 1").size(), 1u);
        for (const char* kind : {"missing file: ", "missing movie label: ", "missing audio cue: ",
                                 "missing audio bank: ", "missing camera point: ",
                                 "vertex buffer full"})
            EXPECT_TRUE(linesWith(out, kind).empty()) << linesWith(out, kind).front();
        // Nor was any error logged.
        EXPECT_FALSE(fs::exists(m_data.path() + "/error.log"))
            << GeneratedContent::readFile(m_data.path() + "/error.log");
        if (replay)
            expectReplayGivesTheSamePictures(script);
    }

    // Each failure the output holds, with the lines that describe it.
    void printFailures(const std::string& out) const
    {
        if (!HasFailure())
            return;
        std::istringstream in(out);
        int left = 0;
        for (std::string line; std::getline(in, line);)
        {
            if (line.find(": Failure") != std::string::npos)
                left = 16;
            else if (line.rfind("outputDebugString", 0) == 0 ||
                     line.rfind("outputToConsole", 0) == 0)
                left = 0;
            if (left > 0)
            {
                std::printf("%s\n", line.c_str());
                --left;
            }
        }
    }

    // The keys of the run, replayed by the game program itself, give the same pictures.
    void expectReplayGivesTheSamePictures(const std::string& script)
    {
        TempDirectory lock, documents, captures;
        const std::string scriptFile = m_replay.write("run.txt", script);
        int exitCode = -1;
        {
            GameProgram program(m_data.path(), lock.path(),
                                {"ZEZOV_WINDOW_SCRIPT_FILE=" + scriptFile, "ZEZOV_VIRTUAL_CLOCK=1",
                                 "ZEZOV_CAPTURE_FRAMES=" + m_shots,
                                 "ZEZOV_CAPTURE_DIR=" + captures.path(),
                                 "ZEZOV_DOCUMENTS_DIR=" + documents.path(), "LC_ALL",
                                 "LC_MESSAGES", "LANG=en_US.UTF-8"});
            ASSERT_TRUE(program.started());
            exitCode = program.wait();
        }
        EXPECT_EQ(exitCode, 0);
        int compared = 0;
        for (const auto& entry : fs::directory_iterator(m_captures.path()))
        {
            const std::string name = entry.path().filename().string();
            const std::string replayed = captures.path() + "/" + name;
            ASSERT_TRUE(fs::exists(replayed)) << name << " missing from the replay";
            EXPECT_TRUE(GeneratedContent::readFile(entry.path().string()) ==
                        GeneratedContent::readFile(replayed))
                << name << " differs in the replay";
            ++compared;
        }
        EXPECT_GT(compared, 10);
    }

    TempDirectory m_data, m_lock, m_documents, m_captures, m_replay;
    ScopedWorkingDirectory m_cwd;
    ScopedEnvironment m_environment;
    std::string m_shots;
    std::vector<int> m_frames;
    bool m_drawnSmall = false;
};

// The standard modes (their background in four mirrored quarters), then the program itself
// replays the keys: two runs, the same frames.
TEST_F(ContentPartyRun, LongRunPlaysTheStandardModesAndTheProgramReplaysThemAlike)
{
    playModes(std::span(kRunGames).subspan(0, 3), true);
}

TEST_F(ContentPartyRun, LongRunPlaysTheClockAndTheClockBackwardsFromTheMainMenu)
{
    playModes(std::span(kRunGames).subspan(3, 2), false);
}

TEST_F(ContentPartyRun, LongRunPlaysTheClockInDoublesAndTreblesFromTheMainMenu)
{
    playModes(std::span(kRunGames).subspan(5, 1), false);
}

TEST_F(ContentPartyRun, LongRunPlaysBlackAndWhiteAndTheCricketsFromTheMainMenu)
{
    playModes(std::span(kRunGames).subspan(6, 3), false);
}

TEST_F(ContentPartyRun, LongRunPlaysFivesTwentyOneAndKillerFromTheMainMenu)
{
    playModes(std::span(kRunGames).subspan(9, 3), false);
}

// The last three modes, then the program itself replays the keys: two runs, the same frames.
TEST_F(ContentPartyRun, LongRunPlaysTheLastThreeModesAndTheProgramReplaysThemAlike)
{
    playModes(std::span(kRunGames).subspan(12, 3), true);
}

} // namespace
