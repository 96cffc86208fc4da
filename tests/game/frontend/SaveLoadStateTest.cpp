/*
 * Runs the save/load box against real files in a temporary documents folder and checks the bytes
 * on disk, the live game values and the screens the dialogue passes through. Values flow from the
 * live objects through a record buffer to the file and back, and a separate record writer supplies
 * the expected bytes and the damaged files. Most tests use runBox(), which steps the box until it
 * leaves and lists the screen ids. The services are shared singletons, so the fixture rebuilds
 * them around each test, and tests that loop set the live values or files again as needed.
 */
#include "game/frontend/SaveLoadState.h"

#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/PlayerProfile.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "platform/OsMemorycardPs2.h"
#include "scene/GsFlashLabel.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndDevice.h"
#include "sys/os/Directory.h"
#include "tests/game/frontend/MemcardTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tools/FlashWriter.h"
#include "tools/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The order matters: position i here is volume i in the save record.
constexpr const char* kCategories[5] = {"music", "commentator", "announcer", "crowd", "sfx"};

// The save/load box over the real save files, in a documents folder of its own, under a top
// state that has not loaded its panels (so the box opens at once).
class SaveLoadTest : public ::testing::Test
{
protected:
    SaveLoadTest()
    {
        // The folder must be set before the services and the top state exist, so that whatever
        // they read or write lands in the temporary folder and not in the user's own.
        m_env.set("ZEZOV_DOCUMENTS_DIR", m_documents.path().c_str());
        resetServices();
        m_input = std::make_unique<MemcardInput>();
        m_top = std::make_unique<ZezovTopState>();
    }
    ~SaveLoadTest() override
    {
        // Taken down in the opposite order to the constructor: the top state goes while the input
        // and the singletons still exist. Resetting the singletons last keeps one test's volumes
        // and flags out of the next.
        m_top.reset();
        m_input.reset();
        resetServices();
    }

    static void resetServices()
    {
        OsMemorycardPs2::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        SndDevice::destroyInstance();
        GameFrameTimer::destroyInstance();
        StringTableManager::destroyInstance();
    }

    std::string savePath(int32_t kind) const
    {
        return m_documents.path() + "/My Games/" + tools::saveRecordFileName(kind) + ".save";
    }

    std::string readSave(int32_t kind) const
    {
        // Read as binary so that no byte is translated. A missing file gives an empty string,
        // which then fails on size or content.
        std::ifstream in(savePath(kind), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void writeSave(int32_t kind, const std::string& bytes) const
    {
        // A test may write a save before the box has made the folder. The stream is a temporary,
        // so the file is closed and complete when this returns.
        sys::createDirectory(m_documents.path() + "/My Games");
        std::ofstream(savePath(kind), std::ios::binary) << bytes;
    }

    // Runs a save or a load to its end, pressing select on every closing screen; the
    // screens the dialogue went through.
    std::vector<int32_t> runBox(int32_t mode, int32_t kind, uint8_t* loaded = nullptr)
    {
        auto box = std::make_unique<SaveLoadState>(mode, kind, loaded);
        // Starts with the screen shown before the first update, and later entries are added only
        // on a change, so a screen that lasts many frames appears once.
        std::vector<int32_t> screens{box->dialog().currentId()};
        for (int frame = 0; frame < 200; ++frame)
        {
            const int32_t id = box->dialog().currentId();
            // These screens wait for a key to close. Screen 5, the overwrite question, is not
            // among them, so a save through this helper needs the old file to be gone.
            const bool closing = id == 3 || id == 4 || (id >= 7 && id <= 9) || id >= 14;
            // The action is held for this one update and let go right after it, so a press cannot
            // carry over to the next screen.
            MemcardInput::hold(closing ? "menuselect" : "");
            const int32_t left = box->update();
            MemcardInput::hold("");
            if (box->dialog().currentId() != screens.back())
                screens.push_back(box->dialog().currentId());
            if (left)
                break;
        }
        // Fails if the 200 frames ran out first, so a dialogue that hangs ends the test with an
        // error and not in an endless loop.
        EXPECT_EQ(box->stage(), BcState::kLeft);
        BcState::destroy(box.release());
        return screens;
    }

    // Everything a load may change, and the second profile, as text.
    std::string liveState() const
    {
        // One text for all values makes "nothing changed" a single comparison, and a failure
        // prints both sides.
        std::ostringstream out;
        for (const char* category : kCategories)
            out << category << '=' << SndDevice::instance()->categoryVolume(category) << ' ';
        out << "scheme=" << m_top->controlScheme
            << " timer=" << GameFrameTimer::instance()->feedbackEnabled;
        // Covers both profiles, though a save holds just the first, so a load that touched the
        // second would show.
        for (const auto& profile : m_top->profiles)
            out << " [" << profile->name().c_str() << '|' << profile->secondName().c_str() << '|'
                << profile->thirdName().c_str() << '|' << profile->shaderName().c_str() << '|'
                << profile->optionWord1() << '|' << profile->optionWord2() << ']';
        uint8_t event[Tournament::kSaveRecordSize];
        m_top->tournamentRecord->writeSaveRecord(event);
        uint8_t career[CareerData::kSaveBodySize];
        m_top->career.writeSaveRecord(career);
        // Built from ranges because the records contain zero bytes, at which a plain C string
        // would end.
        out << " tournament=" << std::string(std::begin(event), std::end(event))
            << " career=" << std::string(std::begin(career), std::end(career));
        return out.str();
    }

    // Live values that differ from every default.
    void setLiveValues()
    {
        // The volumes run from 0.125 to 0.625 in steps of 0.125. Floats hold these values exactly,
        // so they can be compared after a save and a load without rounding.
        for (std::size_t i = 0; i < std::size(kCategories); ++i)
            SndDevice::instance()->setCategoryVolume(kCategories[i], 0.125f * float(i + 1));
        m_top->controlScheme = 2;
        GameFrameTimer::instance()->feedbackEnabled = 0;
        // Through the saved fields, so that the name's two copies follow it.
        tools::SaveRecordText fields;
        fields.name = "Annika";
        fields.shaderName = "Human_2_3_4";
        fields.optionWord1 = 3;
        fields.optionWord2 = 1;
        // In the record the first profile's fields start at byte 28 and take 40 bytes: 12 for the
        // skin, 20 for the name and 4 for each option word.
        const std::string bytes = tools::writeSaveRecord(fields).substr(28, 40);
        m_top->profiles[0]->readSaveFields(std::span<const uint8_t, PlayerProfile::kSaveFieldsSize>(
            reinterpret_cast<const uint8_t*>(bytes.data()), PlayerProfile::kSaveFieldsSize));
        m_top->profiles[1]->setName("Second");
        m_top->tournamentRecord->buildRounds(3, 1);
        // Two results move the tournament off its first round, so the saved round number is not
        // the default either.
        m_top->tournamentRecord->recordResult(1);
        m_top->tournamentRecord->recordResult(1);
        m_top->career.event(0).recordResult(1);
        m_top->career.advance();
        m_top->career.setFlag(5, 1);
    }

    // The record the live values should give, as the writer lays it out.
    tools::SaveRecordText expectedRecord(int32_t kind) const
    {
        // Reads the live objects again and not the constants from setLiveValues(), so it must be
        // called while the saved values are still live.
        tools::SaveRecordText record;
        record.kind = kind;
        for (std::size_t i = 0; i < std::size(kCategories); ++i)
            record.volumes[i] = SndDevice::instance()->categoryVolume(kCategories[i]);
        record.controlScheme = m_top->controlScheme;
        record.timerFlag = GameFrameTimer::instance()->feedbackEnabled ? 1 : 0;
        const PlayerProfile& first = *m_top->profiles[0];
        // The field has 12 bytes and the name's has 20; one byte in each stays for the closing
        // NUL, which leaves 11 and 19 characters.
        record.shaderName = std::string(first.shaderName().c_str()).substr(0, 11);
        record.name = std::string(first.name().c_str()).substr(0, 19);
        record.optionWord1 = first.optionWord1();
        record.optionWord2 = first.optionWord2();
        record.event = eventOf(*m_top->tournamentRecord);
        const CareerData& career = m_top->career;
        record.career.currentEvent = career.currentEvent();
        record.career.seasonsCompleted = career.seasonsCompleted();
        record.career.prizeMoney = career.prizeMoney();
        // The ranking is stored by row and not by player, so the player number is part of the row
        // and has to be copied along with the points.
        for (int32_t r = 0; r < CareerData::kPlayerCount; ++r)
        {
            const CareerData::RankingRow& row = career.row(r);
            record.career.ranking[r].player = row.player;
            std::copy(std::begin(row.points), std::end(row.points),
                      record.career.ranking[r].points.begin());
            record.career.ranking[r].total = row.total;
        }
        for (int32_t e = 0; e < CareerData::kEventCount; ++e)
            record.career.events[e] = eventOf(career.event(e));
        for (int32_t i = 0; i < CareerData::kFlagCount; ++i)
            record.career.flags[i] = career.flag(i);
        return record;
    }

    static tools::SaveEventRecord eventOf(const Tournament& tournament)
    {
        // Used for the single tournament as well as for each career event, since both are saved in
        // the same form.
        tools::SaveEventRecord event;
        event.type = tournament.type();
        event.currentRound = tournament.currentRound();
        for (int32_t i = 0; i < Tournament::kOrderSize; ++i)
            event.order[i] = tournament.opponentAt(i);
        return event;
    }

    // Declared first and so destroyed last: the folder outlives the environment setting and the
    // objects that use it.
    TempDirectory m_documents;
    ScopedEnvironment m_env;
    std::unique_ptr<MemcardInput> m_input;
    std::unique_ptr<ZezovTopState> m_top;
};

const int32_t kKinds[] = {SaveLoadState::kTournament, SaveLoadState::kCareer};

TEST_F(SaveLoadTest, AFreshSaveHoldsTheLiveRecordAndLoadsBack)
{
    for (int32_t kind : kKinds)
    {
        SCOPED_TRACE(kind);
        // Set again for each kind, because the previous pass has overwritten and reloaded the
        // values.
        setLiveValues();
        // The buffer as the program starts with it.
        std::ranges::fill(SaveLoadState::recordBuffer(kind), uint8_t{0});
        EXPECT_EQ(runBox(SaveLoadState::kSave, kind),
                  (std::vector<int32_t>{0, 1, 10, 2, 12, 13, 14, 0}));
        const std::string saved = readSave(kind);
        // Every field where the writer puts it; FF FF FF FF, and zeros where nothing writes.
        EXPECT_EQ(saved, tools::writeSaveRecord(expectedRecord(kind)));
        ASSERT_EQ(saved.size(), kind == SaveLoadState::kCareer ? 904u : 144u);
        // The four FF bytes stand 16 bytes before the end, at 128 in a tournament and 888 in a
        // career; the 12 bytes after them are not written by any step.
        EXPECT_EQ(saved.substr(saved.size() - 16, 4), "\xFF\xFF\xFF\xFF");

        // Must be taken before the values are changed below, as it is what the load has to
        // restore.
        const std::string atSave = liveState();
        // Everything changes; the load brings the saved values back.
        for (const char* category : kCategories)
            SndDevice::instance()->setCategoryVolume(category, 0.9f);
        m_top->controlScheme = 0;
        GameFrameTimer::instance()->feedbackEnabled = 1;
        *m_top->profiles[0] = PlayerProfile();
        // Changes just the part that this kind of save is used for; the other part stays as it
        // was, so the full comparison below still holds.
        if (kind == SaveLoadState::kCareer)
            m_top->career.startNew();
        else
            m_top->tournamentRecord->buildRounds(0, 1);
        m_top->profiles[1]->setName("Second");
        uint8_t loaded = 0;
        EXPECT_EQ(runBox(SaveLoadState::kLoad, kind, &loaded),
                  (std::vector<int32_t>{0, 1, 6, 7, 0}));
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(liveState(), atSave);
        // The record stores the name once; loading has to fill its copies in the profile too.
        EXPECT_STREQ(m_top->profiles[0]->thirdName().c_str(), "Annika");
    }
}

TEST_F(SaveLoadTest, SavingAfterALoadKeepsTheBytesNoStepWrites)
{
    for (int32_t kind : kKinds)
    {
        SCOPED_TRACE(kind);
        tools::SaveRecordText record;
        record.kind = kind;
        // A recognisable byte in the places no step writes, so it can be found again after the
        // trip through the buffer.
        record.unwrittenFill = 0x5A;
        writeSave(kind, tools::writeSaveRecord(record));
        ASSERT_EQ(runBox(SaveLoadState::kLoad, kind).back(), 0);
        // The next save then runs without the overwrite question, and the bytes checked below can
        // have come from the buffer alone, not from the old file.
        std::filesystem::remove(savePath(kind));
        runBox(SaveLoadState::kSave, kind);
        const std::string saved = readSave(kind);
        const std::size_t size = saved.size();
        EXPECT_EQ(saved.substr(size - 12), std::string(12, '\x5A'));
        if (kind == SaveLoadState::kTournament)
        {
            // A tournament has a second unwritten stretch, the 12 bytes from 116 up to the FF word
            // at 128.
            EXPECT_EQ(saved.substr(116, 12), std::string(12, '\x5A'));
        }
    }
}

TEST_F(SaveLoadTest, LongTextsAreCutBeforeTheFieldsAfterThem)
{
    PlayerProfile& first = *m_top->profiles[0];
    first.setName("A name far longer than twenty bytes");
    // Both texts are longer than their fields and the option words after them are not zero, so a
    // text that ran over would damage a value the checks below look at.
    first.setShaderName("Human_1_1_1_and_more");
    first.setOptionWord1(2);
    first.setOptionWord2(1);
    runBox(SaveLoadState::kSave, SaveLoadState::kTournament);
    const std::string saved = readSave(SaveLoadState::kTournament);
    ASSERT_EQ(saved.size(), 144u);
    // The length is passed because the expected bytes contain zeros. "Human_1_1_1" is 11
    // characters and the NUL makes 12.
    EXPECT_EQ(saved.substr(28, 12), std::string("Human_1_1_1\0", 12));
    EXPECT_EQ(saved.substr(40, 20), std::string("A name far longer t\0", 20));
    // The two option words, 2 and 1, each stored in four bytes with the lowest first.
    EXPECT_EQ(saved.substr(60, 8), std::string("\2\0\0\0\1\0\0\0", 8));
}

TEST_F(SaveLoadTest, ASkinThatIsNotAPlayerSkinLoadsAsTheFirst)
{
    struct Row
    {
        std::string skin;
        const char* loaded;
    };
    // One skin that is accepted as it stands, then names that fall back to the first: a path, a
    // number out of range, one character too few, one too many, and none.
    const std::vector<Row> rows{
        {"Human_4_2_3", "Human_4_2_3"},  {"../x", "Human_1_1_1"},
        {"Human_5_1_1", "Human_1_1_1"},  {"Human_1_1_", "Human_1_1_1"},
        {"Human_1_1_1X", "Human_1_1_1"}, {"", "Human_1_1_1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.skin);
        // Differs from each expected result, so a load that left the skin alone would fail in
        // every row.
        m_top->profiles[0]->setShaderName("Human_3_3_3");
        tools::SaveRecordText record;
        record.shaderName = row.skin;
        // With no NUL in the field, the load must stop after 20 characters and not read on into
        // the option words.
        record.name = "Twenty characters!!!"; // fills its field: no NUL
        writeSave(SaveLoadState::kTournament, tools::writeSaveRecord(record));
        EXPECT_EQ(runBox(SaveLoadState::kLoad, SaveLoadState::kTournament),
                  (std::vector<int32_t>{0, 1, 6, 7, 0}));
        EXPECT_STREQ(m_top->profiles[0]->shaderName().c_str(), row.loaded);
        EXPECT_STREQ(m_top->profiles[0]->name().c_str(), "Twenty characters!!!");
    }
}

TEST_F(SaveLoadTest, ARecordWithABadFieldIsRefusedWhole)
{
    using Change = std::function<void(tools::SaveRecordText&)>;
    // Each row makes one change to a record that is otherwise good, so a refusal can be put down
    // to that field.
    struct Row
    {
        const char* name;
        int32_t kind;
        Change change;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The numbers sit just outside what is accepted, such as 1.01 and -0.01 for a volume or
    // control scheme 4. The file size rows are one byte off: 903 against 904 for a career and 145
    // against 144 for a tournament.
    const std::vector<Row> rows{
        {"wrong check word", 0, [](auto& r) { r.checkWord = 0; }},
        {"check word of a career", 1, [](auto& r) { r.checkWord = 0xFFFFFFFEu; }},
        {"one byte short", 1, [](auto& r) { r.fileSize = 903; }},
        {"one byte long", 0, [](auto& r) { r.fileSize = 145; }},
        {"NaN volume", 0, [nan](auto& r) { r.volumes[0] = nan; }},
        {"infinite volume", 1, [infinity](auto& r) { r.volumes[4] = infinity; }},
        {"volume above 1", 0, [](auto& r) { r.volumes[2] = 1.01f; }},
        {"negative volume", 0, [](auto& r) { r.volumes[3] = -0.01f; }},
        {"control scheme 4", 0, [](auto& r) { r.controlScheme = 4; }},
        {"control scheme -1", 1, [](auto& r) { r.controlScheme = -1; }},
        {"timer flag 2", 0, [](auto& r) { r.timerFlag = 2; }},
        {"option word 1 is 4", 0, [](auto& r) { r.optionWord1 = 4; }},
        {"option word 2 is 2", 1, [](auto& r) { r.optionWord2 = 2; }},
        {"tournament type 5", 0, [](auto& r) { r.event.type = 5; }},
        {"round past the last", 0, [](auto& r) { r.event.currentRound = 6; }},
        {"opponent 11", 0, [](auto& r) { r.event.order[3] = 11; }},
        {"career event 5", 1, [](auto& r) { r.career.currentEvent = 5; }},
        {"ranking player 11", 1, [](auto& r) { r.career.ranking[10].player = 11; }},
        {"career event record type -1", 1, [](auto& r) { r.career.events[4].type = -1; }},
    };
    setLiveValues();
    const std::string before = liveState();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        tools::SaveRecordText record;
        record.kind = row.kind;
        // The name and the control scheme differ from the live "Annika" and 2. If fields were
        // applied before the whole record had been checked, they would show up in liveState().
        record.name = "Loaded";
        record.controlScheme = 1;
        // Applied last, so that a row can replace the values set just above, as the control scheme
        // rows do.
        row.change(record);
        writeSave(row.kind, tools::writeSaveRecord(record));
        uint8_t loaded = 0;
        // Screen 8 in place of 7 is how a refused record shows; the box still closes normally
        // afterwards.
        EXPECT_EQ(runBox(SaveLoadState::kLoad, row.kind, &loaded),
                  (std::vector<int32_t>{0, 1, 6, 8, 0}));
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(liveState(), before);
    }
    // The same record without the fault loads.
    tools::SaveRecordText sound;
    // Guards the table above: if the plain record were refused as well, the rows would pass for
    // the wrong reason.
    sound.name = "Loaded";
    writeSave(SaveLoadState::kTournament, tools::writeSaveRecord(sound));
    uint8_t loaded = 0;
    EXPECT_EQ(runBox(SaveLoadState::kLoad, SaveLoadState::kTournament, &loaded).back(), 0);
    EXPECT_EQ(loaded, 1);
    EXPECT_STREQ(m_top->profiles[0]->name().c_str(), "Loaded");
}

TEST_F(SaveLoadTest, AMissingSaveChangesNothing)
{
    setLiveValues();
    const std::string before = liveState();
    uint8_t loaded = 0;
    // A missing file ends on screen 9, unlike a damaged one, which ends on 8.
    EXPECT_EQ(runBox(SaveLoadState::kLoad, SaveLoadState::kCareer, &loaded),
              (std::vector<int32_t>{0, 1, 6, 9, 0}));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(liveState(), before);
}

TEST_F(SaveLoadTest, AFailedWriteEndsOnFifteenAndKeepsTheOldSave)
{
    tools::SaveRecordText old;
    old.kind = SaveLoadState::kCareer;
    old.name = "Old";
    const std::string oldBytes = tools::writeSaveRecord(old);
    writeSave(SaveLoadState::kCareer, oldBytes);
    // A folder where the save's temporary file would go.
    ASSERT_TRUE(sys::createDirectory(savePath(SaveLoadState::kCareer) + ".tmp"));
    auto box = std::make_unique<SaveLoadState>(SaveLoadState::kSave, SaveLoadState::kCareer);
    std::vector<int32_t> screens{0};
    // Driven by hand because runBox() does not answer screen 5. The loop stops on reaching 15, so
    // the box is destroyed before it has closed.
    for (int frame = 0; frame < 100 && box->dialog().currentId() != 15; ++frame)
    {
        // The record exists: the right choice, then select, overwrites it.
        const int32_t id = box->dialog().currentId();
        // The question opens on the left choice, so it takes one frame with right and a later one
        // with select to agree to the overwrite.
        MemcardInput::hold(id == 5 ? (box->dialog().selection() == 0 ? "right" : "menuselect")
                                   : "");
        box->update();
        if (box->dialog().currentId() != screens.back())
            screens.push_back(box->dialog().currentId());
    }
    MemcardInput::hold("");
    BcState::destroy(box.release());
    // The same way as a successful save over an old file up to 13, then 15 where success would
    // show 14.
    EXPECT_EQ(screens, (std::vector<int32_t>{0, 1, 10, 2, 5, 12, 13, 15}));
    // The old save must be untouched byte for byte, as the failed write concerned the temporary
    // file.
    EXPECT_EQ(readSave(SaveLoadState::kCareer), oldBytes);
}

TEST_F(SaveLoadTest, TheBoxMovieOpensFirstFollowsTheChoiceAndCloses)
{
    // A box movie with every label the box plays, 100 ms apart; it runs on while the test
    // advances it by hand, 50 ms a frame, as its draw would.
    tools::FlashMovieText text;
    text.textures = {{"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}}};
    // Starting at 100 ms, the labels fall on box 100, box_loop 200, option_yes 300,
    // option_yes_loop 400, option_no 500, option_no_loop 600, close 700 and box_close 800. The
    // numbers checked below come from this list.
    const char* labels[] = {"box",       "box_loop",       "option_yes", "option_yes_loop",
                            "option_no", "option_no_loop", "close",      "box_close"};
    uint32_t time = 100;
    for (const char* label : labels)
    {
        text.labels.push_back({label, time});
        time += 100;
    }
    // The movie ends at 5000 ms, well after the last label.
    text.frames = {{0, {tools::flashSetTexture(1), tools::flashRectangle(-1, 1, -0.9f, 0.9f)}},
                   {5000, {tools::flashEnd()}}};
    const auto put = [](const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // Both files have to be on disk before the movie is constructed below.
    put(tools::flashCachePath("menu_MEM_CARD"), tools::writeFlashCache(text));
    put(tools::flashDefaultShaderPath("menu_MEM_CARD"), tools::writeFlashShader(text));
    int panel = 0;
    // Finds the panel's slot by its name, so the test does not depend on the order of the panels.
    while (std::string(ZezovTopState::panelName(panel)) != "menu_MEM_CARD")
        ++panel;
    m_top->panels[panel] = std::make_unique<GsFlashMovie>("menu_MEM_CARD");
    GsFlashMovie& movie = *m_top->panels[panel];
    // Shows that the written movie was really loaded; without its labels the later times would
    // mean nothing.
    ASSERT_NE(movie.findLabel("box_close"), nullptr);
    // An existing file, whatever it holds, makes the save ask before overwriting, which brings up
    // the two choices.
    writeSave(SaveLoadState::kTournament, "an old save");

    auto box = std::make_unique<SaveLoadState>(SaveLoadState::kSave, SaveLoadState::kTournament);
    // The box is updated before the movie moves on, so what it reads is the time from the frame
    // before. Returns what the box's update gave, which is 0 until the state has left.
    const auto frame = [&](const char* action)
    {
        MemcardInput::hold(action);
        const int32_t left = box->update();
        MemcardInput::hold("");
        movie.elapsedMs += 50;
        movie.update();
        return left;
    };
    // The dialogue begins once the box has played to its "box" label.
    frame("");
    EXPECT_EQ(box->dialog().currentId(), 0);
    // The box plays from its "box" label at 100 and loops from "box_loop" at 200.
    EXPECT_EQ(movie.playFromTime, 100u);
    EXPECT_EQ(movie.loopTime, 200u);
    // The time limit ends the loop if the dialogue does not start.
    while (box->dialog().currentId() == 0 && movie.elapsedMs < 1000)
        frame("");
    EXPECT_GE(movie.elapsedMs, 100u);
    EXPECT_EQ(box->dialog().currentId(), 1);

    struct Step
    {
        const char* action;
        int32_t screen;    // where the action is taken
        uint32_t playFrom; // the label section the box shows then
    };
    // Each section is named by where it starts: 300 for the left choice, 500 for the right and 100
    // for the box without choices. The steps must run in this order, as select confirms the choice
    // made before it.
    const std::vector<Step> steps{
        {"", 5, 300},           // the question: the left choice
        {"right", 5, 500},      // the right choice
        {"menuselect", 5, 100}, // choices hidden: back to the box loop
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.screen);
        for (int i = 0; i < 20 && box->dialog().currentId() != step.screen; ++i)
            frame("");
        ASSERT_EQ(box->dialog().currentId(), step.screen);
        frame(step.action);
        EXPECT_EQ(movie.playFromTime, step.playFrom);
        // The loop label follows 100 ms after the start of its section, so 500 goes with 600.
        EXPECT_EQ(movie.loopTime, step.playFrom + 100);
    }
    // Select on the right choice was taken as yes, and the dialogue has gone on to write.
    EXPECT_EQ(box->dialog().currentId(), 12);
    while (box->dialog().currentId() != 14 && movie.elapsedMs < 10000)
        frame("");
    // Done: the label loop ends and the box closes from "box_close" (no choice shown).
    EXPECT_EQ(frame("menuselect"), 0);
    EXPECT_EQ(movie.labelMode, 0);
    EXPECT_EQ(movie.loopTime, 0u);
    // The box has jumped to 800 and moved on by a frame of 50 ms; the upper limit shows that it
    // did not just run on from a much later time.
    EXPECT_GE(movie.elapsedMs, 800u);
    EXPECT_LT(movie.elapsedMs, 1000u);
    // The state leaves once the close has played out.
    EXPECT_EQ(frame(""), 0);
    // Stops the movie by hand so the test need not step it to its end; the box leaves on the next
    // update because the movie no longer plays.
    movie.playing = 0;
    EXPECT_EQ(frame(""), 1);
    BcState::destroy(box.release());
    // The short text from above has been replaced by a full tournament record.
    EXPECT_EQ(readSave(SaveLoadState::kTournament).size(), 144u);
}

} // namespace
