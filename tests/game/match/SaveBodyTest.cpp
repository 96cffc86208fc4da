/*
 * Checks that career, tournament and profile data go into a save record and come back unchanged,
 * and that damaged records are refused without touching the object they were meant for. Small
 * helpers cut the career body and the profile fields out of a whole record, so tests can name
 * offsets as they are in the file. Some records are laid out by hand, which checks the layout
 * independently of the writing code; others are written from live objects, read into new ones and
 * compared.
 */
#include "game/match/CareerData.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "tests/game/match/MatchTestSupport.h"
#include "tools/BinaryWriter.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace
{

using SaveBodyTest = MatchTest;

// The career body covers bytes 68 to 887 of its record and leaves 16 behind it. A tournament's 48
// bytes begin at 68 too and end at 115, leaving 28.
constexpr std::size_t kCareerRecord = 904;
constexpr std::size_t kTournamentRecord = 144;

using Bytes = std::vector<uint8_t>;

Bytes toBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The span points into the record, so writing through it changes the record and the vector must
// outlive it. The size is not checked here: the vector must hold at least 904 bytes.
std::span<uint8_t, 820> careerBody(Bytes& record)
{
    return std::span<uint8_t, 904>(record.data(), 904).subspan<68, 820>();
}

// Bytes 28 to 67: a shader name of 12, a name of 20 and two words of 4 each.
std::span<uint8_t, 40> profileFields(Bytes& record)
{
    return std::span<uint8_t>(record).subspan<28, 40>();
}

Bytes saveCareer(const CareerData& career)
{
    // Bytes outside the career body stay zero, so two saved records are equal exactly when their
    // bodies are.
    Bytes record(kCareerRecord, 0);
    career.writeSaveRecord(careerBody(record));
    return record;
}

// Each win moves the event on by one round, so four wins from the start leave it at round 4.
void playRounds(Tournament& event, int wins)
{
    for (int i = 0; i < wins; ++i)
        event.recordResult(TournamentRound::kWon);
}

// A career record laid out field by field at the offsets of the save file.
struct CareerImage
{
    Bytes bytes;
    // The opponents as written for each event, kept for comparison after reading.
    int order[5][10];
};

CareerImage handBuiltCareerRecord()
{
    CareerImage image{};
    tools::BinaryWriter w;
    // Five floats and two words fill the first 28 bytes, which belong to neither the profile
    // fields nor the career body.
    for (float volume : {0.5f, 0.6f, 0.5f, 0.5f, 0.7f})
        w.f32(volume);
    w.i32(1).i32(0);
    EXPECT_EQ(w.bytes().size(), 28u);
    // The lengths are given so that the NULs inside are kept. Without them the string would end at
    // the first NUL and every later field would move forward.
    w.raw(std::string("Human_2_3_4\0", 12));
    w.raw(std::string("Dart Vader\0\0\0\0\0\0\0\0\0\0", 20));
    w.i32(3).i32(1);
    EXPECT_EQ(w.bytes().size(), 68u);
    // Current event, seasons completed and prize money.
    w.i32(2).i32(4).i32(123456);
    EXPECT_EQ(w.bytes().size(), 80u);
    for (int r = 0; r < 11; ++r)
    {
        // A ranking row is twelve words or 48 bytes: player, ten points, total. Eleven rows reach
        // from 80 to 608. The total is deliberately not the sum, 1000 against 45 in row 0, so a
        // total that was recomputed on reading would show.
        w.i32(r);
        for (int c = 0; c < 10; ++c)
            w.i32(r * 10 + c);
        w.i32(1000 - r);
    }
    EXPECT_EQ(w.bytes().size(), 608u);
    for (int e = 0; e < 5; ++e)
    {
        // An event is 48 bytes as well: type, current round and ten opponents. Five of them reach
        // from 608 to 848.
        w.i32(e).i32(e == 2 ? 3 : 0);
        for (int p = 0; p < 10; ++p)
        {
            // The numbers 1 to 10, turned by the event number: event 2 gets 3, 4 and so on to 10,
            // then 1 and 2. Each event thus has a different order without repeats.
            image.order[e][p] = (p + e) % 10 + 1;
            w.i32(image.order[e][p]);
        }
    }
    EXPECT_EQ(w.bytes().size(), 848u);
    for (int flag : {1, 0, 1, 0, 0, 1, 0, 0, 0, 0})
        w.i32(flag);
    EXPECT_EQ(w.bytes().size(), 888u);
    // These 16 bytes lie behind the career body. The first four are not zero, so copying them by
    // mistake could be noticed.
    w.raw(std::string("\xFF\xFF\xFF\xFF", 4)).raw(std::string(12, '\0'));
    image.bytes = toBytes(w.bytes());
    EXPECT_EQ(image.bytes.size(), kCareerRecord);
    return image;
}

TEST_F(SaveBodyTest, AHandBuiltCareerRecordReadsFieldByField)
{
    CareerImage image = handBuiltCareerRecord();
    CareerData career;
    PlayerProfile profile;
    ASSERT_TRUE(career.readSaveRecord(careerBody(image.bytes)));
    profile.readSaveFields(profileFields(image.bytes));

    EXPECT_EQ(profile.shaderName(), BcString("Human_2_3_4"));
    EXPECT_EQ(profile.name(), BcString("Dart Vader"));
    // The record has one name field, which fills all three names.
    EXPECT_EQ(profile.secondName(), BcString("Dart Vader"));
    EXPECT_EQ(profile.thirdName(), BcString("Dart Vader"));
    EXPECT_EQ(profile.optionWord1(), 3);
    EXPECT_EQ(profile.optionWord2(), 1);

    EXPECT_EQ(career.currentEvent(), 2);
    EXPECT_EQ(career.seasonsCompleted(), 4);
    EXPECT_EQ(career.prizeMoney(), 123456);
    for (int r = 0; r < 11; ++r)
    {
        EXPECT_EQ(career.row(r).player, r);
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(career.row(r).points[c], r * 10 + c);
        EXPECT_EQ(career.row(r).total, 1000 - r);
    }
    for (int e = 0; e < 5; ++e)
    {
        const Tournament& event = career.event(e);
        EXPECT_EQ(event.type(), e);
        // No event name is stored; it follows from the type as menu item 2 + type.
        EXPECT_EQ(event.name(), menuItem(2 + e));
        for (int p = 0; p < 10; ++p)
            EXPECT_EQ(event.opponentAt(p), image.order[e][p]) << e << "/" << p;
        // The first opponent in the order is met in the last round, for event 2 number 3.
        EXPECT_EQ(event.round(event.roundCount() - 1).opponent, image.order[e][0]);
    }
    EXPECT_EQ(career.event(2).currentRound(), 3);
    const int flags[10] = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(career.flag(i), flags[i]);

    // Written back, the same bytes land at the same offsets.
    Bytes written(kCareerRecord, 0);
    // Career and profile write different parts of one record: bytes 28 to 67 come from the
    // profile, 68 to 887 from the career.
    career.writeSaveRecord(careerBody(written));
    profile.writeSaveFields(profileFields(written));
    EXPECT_TRUE(std::equal(written.begin() + 28, written.begin() + 888, image.bytes.begin() + 28));
    EXPECT_TRUE(
        std::all_of(written.begin(), written.begin() + 28, [](uint8_t b) { return b == 0; }));
    // The image has FF bytes here, so zeros show that neither writer touches the tail.
    EXPECT_TRUE(
        std::all_of(written.begin() + 888, written.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SaveBodyTest, ACareerReadsBackAsItWasWritten)
{
    CareerData career;
    // Events 0 and 1 end with a win and a loss, and advance() moves on to the next. Event 2 is
    // then left after two wins, so the career is saved in the middle of an event.
    for (int e = 0; e < 2; ++e)
    {
        playRounds(career.currentEventRecord(), 1);
        career.currentEventRecord().recordResult(TournamentRound::kLost);
        career.advance();
    }
    playRounds(career.currentEventRecord(), 2);
    career.setFlag(CareerData::kNineDartFlag, 1);
    const Bytes saved = saveCareer(career);

    CareerData loaded;
    Bytes copy = saved;
    ASSERT_TRUE(loaded.readSaveRecord(careerBody(copy)));
    // Saving the loaded career again compares the whole body, including fields that are not
    // checked by name below.
    EXPECT_EQ(saveCareer(loaded), saved);
    EXPECT_EQ(loaded.currentEvent(), 2);
    EXPECT_EQ(loaded.prizeMoney(), career.prizeMoney());
    EXPECT_EQ(loaded.flag(CareerData::kNineDartFlag), 1);
    for (int r = 0; r < 11; ++r)
        EXPECT_EQ(loaded.row(r).total, career.row(r).total);
    for (int e = 0; e < 5; ++e)
        for (int p = 0; p < 10; ++p)
            EXPECT_EQ(loaded.event(e).opponentAt(p), career.event(e).opponentAt(p));
    // The rounds already left were won; the current one is still to be played.
    const Tournament& event = loaded.event(2);
    EXPECT_EQ(event.currentRound(), 2);
    // Results are not stored. They are worked out from the current round: 2 means rounds 0 and 1
    // were won and round 2 is open.
    EXPECT_EQ(event.round(0).result, TournamentRound::kWon);
    EXPECT_EQ(event.round(1).result, TournamentRound::kWon);
    EXPECT_EQ(event.round(2).result, TournamentRound::kNotPlayed);
}

TEST_F(SaveBodyTest, ACareerSavedMidEventPaysTheWinnerAfterLoading)
{
    CareerData career;
    playRounds(career.currentEventRecord(), 3);
    Bytes saved = saveCareer(career);

    CareerData loaded;
    ASSERT_TRUE(loaded.readSaveRecord(careerBody(saved)));
    Tournament& event = loaded.currentEventRecord();
    ASSERT_EQ(event.currentRound(), 3);
    // Three rounds were won before saving; these wins finish the event.
    playRounds(event, event.roundCount() - 3);
    loaded.advance();
    // The winner's points, money and flag for event 0 have to arrive even though part of the event
    // was played before loading.
    EXPECT_EQ(loaded.row(0).points[0], 50);
    EXPECT_EQ(loaded.prizeMoney(), 20000);
    EXPECT_EQ(loaded.flag(0), 1);
}

TEST_F(SaveBodyTest, ATournamentRecordReadsBackAsItWasWritten)
{
    Tournament tournament;
    tournament.buildRounds(3, 1);
    playRounds(tournament, 4);
    Bytes record(kTournamentRecord, 0);
    tournament.writeSaveRecord(std::span<uint8_t>(record).subspan<68, 48>());
    // Nothing may be written behind the 48 bytes.
    EXPECT_TRUE(std::all_of(record.begin() + 116, record.end(), [](uint8_t b) { return b == 0; }));

    // Type, current round and order at offsets 68, 72 and 76..115 of the record.
    tools::BinaryWriter expected;
    // Built without the tournament's own writer, so a mistake made alike in writing and reading
    // would still be found.
    expected.i32(3).i32(4);
    for (int p = 0; p < 10; ++p)
        expected.i32(tournament.opponentAt(p));
    EXPECT_EQ(Bytes(record.begin() + 68, record.begin() + 116), toBytes(expected.bytes()));

    Tournament loaded;
    ASSERT_TRUE(loaded.readSaveRecord(std::span<const uint8_t>(record).subspan(68, 48)));
    EXPECT_EQ(loaded.type(), 3);
    EXPECT_EQ(loaded.name(), menuItem(5));
    EXPECT_EQ(loaded.roundCount(), 8);
    EXPECT_EQ(loaded.currentRound(), 4);
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(loaded.opponentAt(p), tournament.opponentAt(p));
    for (int i = 0; i < 8; ++i)
    {
        // Opponents and legs of each round are not in the record; they are rebuilt from the type
        // and the order.
        EXPECT_EQ(loaded.round(i).opponent, tournament.round(i).opponent);
        EXPECT_EQ(loaded.round(i).legsToWinSet, tournament.round(i).legsToWinSet);
        EXPECT_EQ(loaded.round(i).result,
                  i < 4 ? TournamentRound::kWon : TournamentRound::kNotPlayed);
    }
}

TEST_F(SaveBodyTest, DamagedEventRecordsAreRefusedAndChangeNothing)
{
    Tournament source;
    source.buildRounds(1, 1);
    Bytes good(48, 0);
    source.writeSaveRecord(std::span<uint8_t, 48>(good.data(), 48));

    const struct
    {
        // Offset 0 is the type, 4 the current round, 8 the first opponent and 44 the last, 8 + 9 *
        // 4. Most values lie just outside the range: types run from 0 to 4, opponents from 1 to
        // 10, and round 5 is too high for type 1.
        std::size_t offset;
        int32_t value;
    } damage[] = {{0, 5}, {0, -1}, {4, 5}, {4, -1}, {8, 0}, {8, 11}, {44, -3}, {44, 0x7fffffff}};
    for (const auto& d : damage)
    {
        Bytes bad = good;
        std::memcpy(bad.data() + d.offset, &d.value, 4);
        Tournament target;
        // A different type, with two wins, so that taking over even part of the bad record would
        // change the target's bytes.
        target.buildRounds(4, 1);
        playRounds(target, 2);
        Bytes before(48, 0);
        target.writeSaveRecord(std::span<uint8_t, 48>(before.data(), 48));

        EXPECT_FALSE(target.readSaveRecord(bad)) << d.offset << " = " << d.value;
        Bytes after(48, 0);
        target.writeSaveRecord(std::span<uint8_t, 48>(after.data(), 48));
        EXPECT_EQ(after, before);
        // Results are not part of the 48 bytes, so the comparison above cannot see them.
        EXPECT_EQ(target.round(1).result, TournamentRound::kWon);
    }
    Tournament target;
    // One byte short of a full event record.
    EXPECT_FALSE(target.readSaveRecord(std::span<const uint8_t>(good).first(47)));
    EXPECT_NE(errorLog().find("refused"), std::string::npos);
}

TEST_F(SaveBodyTest, DamagedCareerBodiesAreRefusedAndChangeNothing)
{
    CareerData source;
    Bytes good = saveCareer(source);

    // Offsets in the whole record: current event, a ranking row's player number, an event's
    // type, current round and opponents.
    const struct
    {
        // For example, 80 + 3 * 48 = 224 is the player number of row 3. 612 + 3 * 48 = 756 is the
        // current round of event 3, where 8 is one past the last of its eight rounds. 616 + 4 * 48
        // + 24 = 832 is the seventh opponent of event 4.
        std::size_t offset;
        int32_t value;
    } damage[] = {
        {68, 5},       {68, -1},      {80 + 3 * 48, 11}, {80 + 10 * 48, -1}, {608 + 2 * 48, 5},
        {608, -1},     {612 + 48, 5}, {612 + 3 * 48, 8}, {612 + 4 * 48, -1}, {616 + 4 * 48 + 24, 0},
        {616 + 36, 11}};
    for (const auto& d : damage)
    {
        Bytes bad = good;
        std::memcpy(bad.data() + d.offset, &d.value, 4);
        CareerData target;
        // Six wins and advance() give the target prize money of its own, so a refused body that
        // cleared it would show.
        playRounds(target.currentEventRecord(), 6);
        target.advance();
        const Bytes before = saveCareer(target);

        EXPECT_FALSE(target.readSaveRecord(careerBody(bad))) << d.offset << " = " << d.value;
        EXPECT_EQ(saveCareer(target), before) << d.offset;
        EXPECT_EQ(target.prizeMoney(), 20000);
    }
    CareerData target;
    // One byte short of the 820 of a career body.
    EXPECT_FALSE(target.readSaveRecord(std::span<const uint8_t>(good).subspan(68, 819)));
    EXPECT_NE(errorLog().find("career is refused"), std::string::npos);

    // Counters hold any value: a body with huge points and money still loads, and playing
    // on wraps them rather than failing.
    Bytes huge = good;
    const int32_t big = 0x7fffff00;
    // 76 is the prize money; 84, 88 and 92 are the first three points of row 0.
    for (std::size_t at : {76u, 84u, 88u, 92u})
        std::memcpy(huge.data() + at, &big, 4);
    ASSERT_TRUE(target.readSaveRecord(careerBody(huge)));
    playRounds(target.currentEventRecord(), 6);
    target.advance();
    // The value is 255 below the largest 32-bit number, so adding the winner's 20000 wraps to a
    // negative sum.
    EXPECT_LT(target.prizeMoney(), 0);
}

TEST_F(SaveBodyTest, EqualTotalsKeepTheirRowOrder)
{
    CareerImage image = handBuiltCareerRecord();
    // Totals 300 for rows 2, 5 and 9, 500 for row 7, 100 for the rest.
    for (int r = 0; r < 11; ++r)
    {
        const int32_t total = r == 7 ? 500 : (r == 2 || r == 5 || r == 9 ? 300 : 100);
        // The total is the last word of its 48-byte row, for row 7 at 80 + 336 + 44 = 460.
        std::memcpy(image.bytes.data() + 80 + 48 * r + 44, &total, 4);
    }
    CareerData career;
    ASSERT_TRUE(career.readSaveRecord(careerBody(image.bytes)));
    // Higher totals come first. Rows 2, 5 and 9 tie at 300 and keep that order, as do the seven
    // rows with 100, so the ranking must not swap equal rows.
    const int ranked[11] = {7, 2, 5, 9, 0, 1, 3, 4, 6, 8, 10};
    for (int place = 0; place < 11; ++place)
        EXPECT_EQ(career.entryAtPlace(place)->player, ranked[place]) << place;
}

TEST_F(SaveBodyTest, ProfileFieldsReadBackAsTheyWereWritten)
{
    PlayerProfile profile;
    profile.setName("Phil");
    profile.setShaderName("Human_4_2_3");
    profile.setOptionWord1(2);
    profile.setOptionWord2(1);
    // Filled with AA so that bytes left alone can be told from zeros that were written.
    Bytes record(kCareerRecord, 0xAA);
    profile.writeSaveFields(profileFields(record));
    EXPECT_EQ(std::string(record.begin() + 28, record.begin() + 40),
              std::string("Human_4_2_3\0", 12));
    EXPECT_EQ(std::string(record.begin() + 40, record.begin() + 45), std::string("Phil\0", 5));
    // Bytes after a text's NUL are left as they were; the words follow at 60 and 64.
    EXPECT_EQ(record[45], 0xAA);
    // The words are stored with the low byte first, so 2 becomes 2, 0, 0, 0.
    EXPECT_EQ(Bytes(record.begin() + 60, record.begin() + 68), Bytes({2, 0, 0, 0, 1, 0, 0, 0}));
    // The bytes just before and just after the fields show that nothing is written outside them.
    EXPECT_EQ(record[27], 0xAA);
    EXPECT_EQ(record[68], 0xAA);

    PlayerProfile loaded;
    loaded.readSaveFields(profileFields(record));
    EXPECT_EQ(loaded.name(), BcString("Phil"));
    EXPECT_EQ(loaded.secondName(), BcString("Phil"));
    EXPECT_EQ(loaded.thirdName(), BcString("Phil"));
    EXPECT_EQ(loaded.shaderName(), BcString("Human_4_2_3"));
    EXPECT_EQ(loaded.optionWord1(), 2);
    EXPECT_EQ(loaded.optionWord2(), 1);
    // The model name does not follow the name that was read.
    EXPECT_EQ(loaded.modelName(), BcString("Player Twelve"));
}

TEST_F(SaveBodyTest, LongTextsAreCutToTheirFieldsWithTheirNul)
{
    PlayerProfile profile;
    profile.setName("A name far too long for its field");
    profile.setOptionWord1(0x01020304);
    Bytes record(kCareerRecord, 0xAA);
    profile.writeSaveFields(profileFields(record));
    // The name field has 20 bytes: 19 characters fit and the last byte is the NUL.
    EXPECT_EQ(std::string(record.begin() + 40, record.begin() + 60),
              std::string("A name far too long\0", 20));
    EXPECT_EQ(Bytes(record.begin() + 60, record.begin() + 64), Bytes({4, 3, 2, 1}));

    PlayerProfile loaded;
    loaded.readSaveFields(profileFields(record));
    EXPECT_EQ(loaded.name(), BcString("A name far too long"));

    // Read without a NUL, a text ends at its field's end.
    std::memcpy(record.data() + 40, "ABCDEFGHIJKLMNOPQRST", 20);
    loaded.readSaveFields(profileFields(record));
    EXPECT_EQ(loaded.name(), BcString("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(loaded.thirdName(), BcString("ABCDEFGHIJKLMNOPQRST"));
}

TEST_F(SaveBodyTest, OnlyPlayerSkinsAreTakenAsShaderNames)
{
    const struct
    {
        // All 12 bytes count. A digit of 0 or 5, a missing digit, a small first letter, other
        // separators or a last byte that is not NUL makes the reader take Human_1_1_1 instead.
        std::string field; // 12 bytes
        const char* taken;
    } cases[] = {
        {std::string("Human_1_1_1\0", 12), "Human_1_1_1"},
        {std::string("Human_4_4_4\0", 12), "Human_4_4_4"},
        {std::string("Human_2_1_3\0", 12), "Human_2_1_3"},
        {std::string("Human_5_1_1\0", 12), "Human_1_1_1"},
        {std::string("Human_0_1_1\0", 12), "Human_1_1_1"},
        {std::string("Human_1_1\0\0\0", 12), "Human_1_1_1"},
        {std::string("human_2_2_2\0", 12), "Human_1_1_1"},
        {std::string("Human_2_2_2x", 12), "Human_1_1_1"},
        {std::string("Human-2-2-2\0", 12), "Human_1_1_1"},
        {std::string("../../x\0\0\0\0\0", 12), "Human_1_1_1"},
        {std::string("%s%s%n\0\0\0\0\0\0", 12), "Human_1_1_1"},
        {std::string(12, '\0'), "Human_1_1_1"},
    };
    for (const auto& c : cases)
    {
        Bytes record(kCareerRecord, 0);
        std::memcpy(record.data() + 28, c.field.data(), 12);
        PlayerProfile profile;
        // Set to another valid skin first, so the test can tell falling back to Human_1_1_1 from
        // keeping the old name.
        profile.setShaderName("Human_3_3_3");
        profile.readSaveFields(profileFields(record));
        EXPECT_EQ(profile.shaderName(), BcString(c.taken)) << c.field;
    }
    EXPECT_NE(errorLog().find("not a player skin"), std::string::npos);
}

} // namespace
