/*
 * Runs the memory card dialogue against a card held in memory and checks the screens it passes
 * through, the frames it spends on them and the file it leaves behind. A test sets up the card,
 * begins a save or a load, and lets runDialogue hold one scripted action a frame; the screen ids
 * it returns end with 0 when the dialogue has ended. Saves take their bytes from a record buffer
 * that outlives a single run, so its content is set before a save whose file is compared. The
 * fixture rebuilds the input and string singletons around each test.
 */
#include "game/frontend/MemcardDialog.h"

#include "game/frontend/MemcardScreen.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/StringTableManager.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "tests/game/frontend/MemcardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* kTournamentFile = "KVDTOURNA";
constexpr std::size_t kTournamentSize = SaveLoadState::kTournamentRecordSize;

// A tournament record whose check word matches: FF FF FF FF at size - 16.
std::string soundRecord(char fill = 'r')
{
    std::string bytes(kTournamentSize, fill);
    // FakeCard::checksum answers 0xFFFFFFFF whatever the bytes are, so this word matches for any
    // fill.
    std::fill_n(bytes.begin() + kTournamentSize - 16, 4, '\xFF');
    return bytes;
}

class MemcardDialogTest : public ::testing::Test
{
protected:
    MemcardDialogTest()
    {
        // The old singletons go first, so that MemcardInput adds its bindings to a fresh action
        // map and no binding from another test remains.
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        StringTableManager::destroyInstance();
        m_input = std::make_unique<MemcardInput>();
        m_dialogue = std::make_unique<MemcardDialog>(&m_card);
    }
    ~MemcardDialogTest() override
    {
        // The dialogue and the input go before the singletons are destroyed, the reverse of the
        // order in the constructor.
        m_dialogue.reset();
        m_input.reset();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        StringTableManager::destroyInstance();
    }

    // A view of the record itself, not a copy: what a test writes here is what the next tournament
    // save puts on the card.
    std::span<uint8_t> buffer() { return SaveLoadState::recordBuffer(SaveLoadState::kTournament); }

    // The dialogue holds the address of this member, so tests change cards by assigning a new
    // FakeCard to it. It is declared before the dialogue and therefore outlives it.
    FakeCard m_card;
    std::unique_ptr<MemcardInput> m_input;
    std::unique_ptr<MemcardDialog> m_dialogue;
};

using Script = std::map<int32_t, std::vector<std::string>>;

struct Flow
{
    const char* name;
    bool save;
    // May be null, which leaves the default card: present, formatted and without files.
    std::function<void(FakeCard&)> setUp;
    Script script;
    // The expected ids in order, from the opening screen 1 to the 0 that marks the end.
    std::vector<int32_t> screens;
    bool written; // the save file holds the record afterwards
};

TEST_F(MemcardDialogTest, FlowsEndOnTheirScreens)
{
    // One select closes each message screen. On 17 the same select takes the left choice, which
    // declines the format. Screen 5 is left out, so each overwrite flow has to give its own
    // answer.
    const Script end{{3, {"menuselect"}},  {4, {"menuselect"}}, {7, {"menuselect"}},
                     {8, {"menuselect"}},  {9, {"menuselect"}}, {14, {"menuselect"}},
                     {15, {"menuselect"}}, {17, {"menuselect"}}};
    const auto with = [&end](Script extra)
    {
        // A map's insert skips keys that are already there, so the flow's own script for a screen
        // wins over the common one. With {17, {"right", "menuselect"}} the plain select for 17 is
        // dropped.
        extra.insert(end.begin(), end.end());
        return extra;
    };
    // A file under this name sends a save from screen 2 to the overwrite question on 5; without
    // one it goes straight to 12.
    const auto existing = [](FakeCard& card) { card.files[kTournamentFile] = "old save"; };
    // Ids 1, 6 open a load and 1, 10 a save once the card is accepted. The file one byte long
    // keeps its check word in the right place, so its end on 8 rests on the length alone.
    const std::vector<Flow> flows{
        {"load",
         false,
         [](FakeCard& c) { c.files[kTournamentFile] = soundRecord(); },
         end,
         {1, 6, 7, 0},
         false},
        {"load of a missing file", false, nullptr, end, {1, 6, 9, 0}, false},
        {"load of a wrong check word",
         false,
         [](FakeCard& c) { c.files[kTournamentFile] = std::string(kTournamentSize, 'x'); },
         end,
         {1, 6, 8, 0},
         false},
        {"load of a file one byte short",
         false,
         [](FakeCard& c) { c.files[kTournamentFile] = soundRecord().substr(1); },
         end,
         {1, 6, 8, 0},
         false},
        {"load of a file one byte long",
         false,
         [](FakeCard& c) { c.files[kTournamentFile] = soundRecord() + "x"; },
         end,
         {1, 6, 8, 0},
         false},
        {"load that cannot read",
         false,
         [](FakeCard& c)
         {
             c.files[kTournamentFile] = soundRecord();
             // The size query still gives the right size, so the refusal comes from the read
             // itself.
             c.readFails = true;
         },
         end,
         {1, 6, 8, 0},
         false},
        {"load without a card",
         false,
         [](FakeCard& c) {
             // All zeros is a definite answer and leads to screen 3, unlike a status of all -1,
             // which keeps the dialogue waiting on screen 1.
             c.status = {0, 0, 0};
         },
         end,
         {1, 3, 0},
         false},
        {"save without a card",
         true,
         [](FakeCard& c) {
             c.status = {0, 0, 0};
         },
         end,
         {1, 3, 0},
         false},
        {"card of another type",
         true,
         [](FakeCard& c) { c.status.type = 1; },
         end,
         {1, 3, 0},
         false},
        {"folder check fails",
         false,
         [](FakeCard& c) { c.checkDirFails = true; },
         end,
         {1, 3, 0},
         false},
        {"new save", true, nullptr, end, {1, 10, 2, 12, 13, 14, 0}, true},
        {"save with no room",
         true,
         [](FakeCard& c) { c.syncAnswer = 0; },
         end,
         {1, 10, 2, 4, 0},
         false},
        {"save whose size query fails",
         true,
         [](FakeCard& c) { c.sizeQueryFails = true; },
         end,
         {1, 10, 15, 0},
         false},
        {"overwrite: select keeps the left choice",
         true,
         existing,
         with({{5, {"menuselect"}}}),
         {1, 10, 2, 5, 0},
         false},
        {"overwrite: right, select",
         true,
         existing,
         with({{5, {"right", "menuselect"}}}),
         {1, 10, 2, 5, 12, 13, 14, 0},
         true},
        {"overwrite: right twice stays right",
         true,
         existing,
         with({{5, {"right", "right", "menuselect"}}}),
         {1, 10, 2, 5, 12, 13, 14, 0},
         true},
        {"overwrite: left after right",
         true,
         existing,
         with({{5, {"right", "left", "menuselect"}}}),
         {1, 10, 2, 5, 0},
         false},
        {"overwrite: cancel",
         true,
         existing,
         with({{5, {"right", "menucancel"}}}),
         {1, 10, 2, 5, 0},
         false},
        {"failed write",
         true,
         [](FakeCard& c) { c.writeFails = true; },
         end,
         {1, 10, 2, 12, 13, 15, 0},
         false},
        {"format: right formats and saves",
         true,
         [](FakeCard& c) { c.status.formatted = 0; },
         with({{17, {"right", "menuselect"}}}),
         {1, 10, 17, 12, 13, 14, 0},
         true},
        {"format: left declines",
         true,
         [](FakeCard& c) { c.status.formatted = 0; },
         end,
         {1, 10, 17, 15, 0},
         false},
        {"format: cancel ends",
         true,
         [](FakeCard& c) { c.status.formatted = 0; },
         {{17, {"menucancel"}}},
         {1, 10, 17, 0},
         false},
        {"format fails",
         true,
         [](FakeCard& c)
         {
             c.status.formatted = 0;
             // The empty entry in the script lets the frame of the format request pass: right,
             // select, request fails, then a second select ends the dialogue from the same screen
             // 17.
             c.formatFails = true;
         },
         with({{17, {"right", "menuselect", "", "menuselect"}}}),
         {1, 10, 17, 0},
         false},
    };
    for (const Flow& flow : flows)
    {
        SCOPED_TRACE(flow.name);
        // Flows share one dialogue but not one card, so a file or failure flag from one flow
        // cannot reach the next.
        m_card = FakeCard();
        if (flow.setUp)
            flow.setUp(m_card);
        // Indexing adds an empty entry when the file is missing. FakeCard reports size 0 and
        // refuses the read in both cases, so the missing file flow still takes the same path.
        const std::string before = m_card.files[kTournamentFile];
        // Earlier loads may have left their record in the buffer; the known fill makes a written
        // file recognisable and has to be in place before the save begins.
        std::fill(buffer().begin(), buffer().end(), uint8_t{'b'});
        if (flow.save)
            m_dialogue->beginSave(SaveLoadState::kTournament);
        else
            m_dialogue->beginLoad(SaveLoadState::kTournament);
        const MemcardRun run = runDialogue(*m_dialogue, flow.script);
        EXPECT_EQ(run.screens, flow.screens);
        EXPECT_EQ(m_dialogue->currentId(), 0);
        const std::string after = m_card.files[kTournamentFile];
        if (flow.written)
        {
            // The whole buffer, its check word stamped.
            std::string expected(kTournamentSize, 'b');
            std::fill_n(expected.begin() + kTournamentSize - 16, 4, '\xFF');
            EXPECT_EQ(after, expected);
        }
        else
            EXPECT_EQ(after, before);
        // The first flow accepts a record and the later ones reuse the same dialogue, so this also
        // proves that each begin clears the earlier acceptance.
        EXPECT_EQ(m_dialogue->recordAccepted(), (run.screens == std::vector<int32_t>{1, 6, 7, 0}));
    }
}

TEST_F(MemcardDialogTest, TheLoadPausesThirtyFramesBeforeItJudges)
{
    struct Row
    {
        const char* name;
        std::string file;
        const char* refusal;
        int32_t ends;
    };
    const std::vector<Row> rows{
        {"sound", soundRecord(), nullptr, 7},
        {"wrong check word", std::string(kTournamentSize, '\0'), nullptr, 8},
        {"refused by the record check", soundRecord(), "a bad field", 8},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_card = FakeCard();
        m_card.files[kTournamentFile] = row.file;
        const char* refusal = row.refusal;
        int checked = 0;
        // The check refers to a counter that lives for one round only, so each round installs its
        // own before its load begins. A null answer accepts the record; a text refuses it.
        m_dialogue->setRecordCheck(
            [&checked, refusal](std::span<const uint8_t> record)
            {
                ++checked;
                EXPECT_EQ(record.size(), kTournamentSize);
                return refusal;
            });
        m_dialogue->beginLoad(SaveLoadState::kTournament);
        const MemcardRun run = runDialogue(*m_dialogue, {{7, {"menuselect"}}, {8, {"menuselect"}}});
        EXPECT_EQ(run.screens, (std::vector<int32_t>{1, 6, row.ends, 0}));
        EXPECT_EQ(run.frames.at(1), 2);
        // Size, read, 30 frames of pause, the judgement; a failure takes one frame more.
        EXPECT_EQ(run.frames.at(6), row.ends == 7 ? 33 : 34);
        // The record check runs only behind a matching check word.
        EXPECT_EQ(checked, row.file == soundRecord() ? 1 : 0);
        const std::array<int32_t, 3> reading{12, 13, MemcardScreen::kNoText};
        // Screens keep their last texts after the dialogue has ended, which is why they can be
        // read here.
        EXPECT_EQ(m_dialogue->screen(6)->textItems(), reading);
    }
}

TEST_F(MemcardDialogTest, FormattingWaitsFiftyFramesAndChangesItsTexts)
{
    m_card.status.formatted = 0;
    m_dialogue->beginSave(SaveLoadState::kTournament);
    // The format carries on into a normal save, so 14 needs its own select to end the run before
    // the frame limit.
    const MemcardRun run =
        runDialogue(*m_dialogue, {{17, {"right", "menuselect"}}, {14, {"menuselect"}}});
    EXPECT_EQ(m_card.formats, 1);
    // Right, select, the format request, 50 frames, then on to the write.
    EXPECT_EQ(run.frames.at(17), 2 + 1 + 50 + 1);
    const std::array<int32_t, 3> formatted{41, 7, MemcardScreen::kNoText};
    EXPECT_EQ(m_dialogue->screen(17)->textItems(), formatted);
    EXPECT_EQ(m_dialogue->selection(), MemcardSettings::kHidden);
}

TEST_F(MemcardDialogTest, ABusyCardKeepsTheScreenUntilItAnswers)
{
    // FakeCard uses up one of these at each status request, so screen 1 lasts five frames longer
    // than its usual two.
    m_card.busyFrames = 5;
    m_card.files[kTournamentFile] = soundRecord();
    m_dialogue->beginLoad(SaveLoadState::kTournament);
    const MemcardRun run = runDialogue(*m_dialogue, {{7, {"menuselect"}}});
    EXPECT_EQ(run.screens, (std::vector<int32_t>{1, 6, 7, 0}));
    EXPECT_EQ(run.frames.at(1), 5 + 2);

    // An unknown status (all -1) waits the same way.
    m_card = FakeCard();
    m_card.status = {-1, -1, -1};
    m_dialogue->beginSave(SaveLoadState::kTournament);
    // This run cannot end by itself, so the limit of 20 frames stops it.
    const MemcardRun waiting = runDialogue(*m_dialogue, {}, 20);
    EXPECT_EQ(waiting.screens, std::vector<int32_t>{1});
}

// A screen that answers what the test lists, one answer a frame.
class ScriptedScreen : public MemcardScreen
{
public:
    // Taking id 1 puts it in place of the screen that every save or load opens with.
    ScriptedScreen(MemcardSettings& settings, std::vector<int32_t> answers)
        : MemcardScreen(1, settings), m_answers(std::move(answers))
    {
    }
    int32_t update(const OsMemorycardInfo&, int32_t) override
    {
        // Once the list is used up it answers its own id, which means staying.
        return m_next < m_answers.size() ? m_answers[m_next++] : id();
    }
    // Counts how often the dialogue enters the screen; the position in the answers is left alone.
    void reset() override { ++resets; }

    int resets = 0;

private:
    std::vector<int32_t> m_answers;
    std::size_t m_next = 0;
};

TEST_F(MemcardDialogTest, NextScreenAnswersStayOrLeadByTheMode)
{
    struct Row
    {
        const char* name;
        bool save;
        std::vector<int32_t> answers;
        int32_t endsOn;
    };
    // Answer 18 depends on the mode: it goes to 6 in a load and to 10 in a save. In the first row
    // three answers stay on 1 and the fourth moves on.
    const std::vector<Row> rows{
        {"19 and its own id stay, 18 loads", false, {19, 1, 19, 18}, 6},
        {"18 in a save checks the card", true, {1, 18}, 10},
        {"an id no screen has changes nothing", true, {11, 16, 99}, 1},
        {"0 ends", true, {19, 0}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new dialogue for each row, since the scripted screen replaces the real one and is
        // bound to the settings of the dialogue it was built for.
        m_dialogue = std::make_unique<MemcardDialog>(&m_card);
        auto screen = std::make_unique<ScriptedScreen>(m_dialogue->sharedSettings(), row.answers);
        // Ownership passes to the dialogue below; this pointer stays good until the next row
        // replaces the dialogue.
        ScriptedScreen* scripted = screen.get();
        // Has to come before the begin call, which enters screen 1 and accounts for the single
        // reset expected below.
        m_dialogue->setScreen(std::move(screen));
        if (row.save)
            m_dialogue->beginSave(SaveLoadState::kTournament);
        else
            m_dialogue->beginLoad(SaveLoadState::kTournament);
        int32_t ended = 0;
        for (std::size_t i = 0; i < row.answers.size() && !ended; ++i)
        {
            EXPECT_EQ(m_dialogue->currentId(), 1) << "answer " << i;
            ended = m_dialogue->update();
        }
        EXPECT_EQ(m_dialogue->currentId(), row.endsOn);
        EXPECT_EQ(ended, row.endsOn == 0 ? 1 : 0);
        // Staying never enters the screen again.
        EXPECT_EQ(scripted->resets, 1);
    }
    // Once ended, updates report nothing more.
    EXPECT_EQ(m_dialogue->update(), 0);
}

TEST_F(MemcardDialogTest, QuestionScreensShowChoicesThatLeavingHides)
{
    m_card.files[kTournamentFile] = "old";
    m_dialogue->beginSave(SaveLoadState::kTournament);
    EXPECT_EQ(m_dialogue->selection(), MemcardSettings::kHidden);
    // With no actions and a limit of seven frames the run stops while the question is open. Later
    // calls carry on from the current screen, each with its script read from the start.
    runDialogue(*m_dialogue, {}, 7);
    ASSERT_EQ(m_dialogue->currentId(), 5);
    EXPECT_EQ(m_dialogue->selection(), MemcardSettings::kLeft);
    runDialogue(*m_dialogue, {{5, {"right"}}}, 1);
    EXPECT_EQ(m_dialogue->selection(), MemcardSettings::kRight);
    // The right choice made in the previous call is still set, so this select agrees to the
    // overwrite and goes on to 12.
    runDialogue(*m_dialogue, {{5, {"menuselect"}}}, 1);
    EXPECT_EQ(m_dialogue->currentId(), 12);
    EXPECT_EQ(m_dialogue->selection(), MemcardSettings::kHidden);
    // The descriptor names the tournament record.
    EXPECT_EQ(m_dialogue->settings().save.size, 144);
    EXPECT_STREQ(m_dialogue->settings().save.tag, "TOURNA");
    // Begun while the save is still on screen 12: a new begin replaces the descriptor without the
    // earlier run having ended.
    m_dialogue->beginLoad(SaveLoadState::kCareer);
    EXPECT_EQ(m_dialogue->settings().save.size, 904);
    EXPECT_STREQ(m_dialogue->settings().save.tag, "CAREER");
    // Another kind leaves the descriptor as it was.
    m_dialogue->beginLoad(7);
    EXPECT_STREQ(m_dialogue->settings().save.tag, "CAREER");
}

} // namespace
