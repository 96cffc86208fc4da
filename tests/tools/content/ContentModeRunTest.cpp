#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Virtual keys the sample "Game.ini" binds to the menu and keyboard actions.
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kReturn = 13;

struct Press
{
    int frame;
    int key;
};

std::string script(const std::vector<Press>& presses, int closeFrame)
{
    std::ostringstream out;
    for (const Press& p : presses)
        out << p.frame << " keydown " << p.key << "\n" << p.frame + 1 << " keyup " << p.key << "\n";
    out << closeFrame << " close\n";
    return out.str();
}

// Frames of the runs, found on the virtual clock: a menu takes input about 19 frames after
// it starts opening and has closed 24 frames after its choice.
//
// The tournament: English, main menu option 2, new; in the editor the first appearance choice
// one step right, then the name. On the keyboard (opening on "Q"): down three times to Caps,
// right twice to Clear, which empties the default name; then up to "M", up to "J", up to
// "I", each typed; right three times to done. Back in the editor: down five times to done,
// then the first tournament type. The round screen takes input at frame 833.
const std::vector<Press> kToTournamentRound = {
    {50, kReturn},  {150, kDown},   {160, kDown},   {170, kReturn}, {250, kReturn},
    {310, kDown},   {320, kRight},  {330, kUp},     {340, kReturn}, {400, kDown},
    {410, kDown},   {420, kDown},   {430, kRight},  {440, kRight},  {450, kReturn},
    {460, kUp},     {470, kReturn}, {480, kUp},     {490, kReturn}, {500, kUp},
    {510, kReturn}, {520, kRight},  {530, kRight},  {540, kRight},  {550, kReturn},
    {610, kDown},   {620, kDown},   {630, kDown},   {640, kDown},   {650, kDown},
    {660, kReturn}, {720, kReturn}};
constexpr int kTournamentRoundShown = 920;
// The career: English, main menu option 3, new, the editor's done; the table takes input at
// frame 479, continue opens the round screen, which takes input at 699.
const std::vector<Press> kToCareerRound = {
    {50, kReturn}, {150, kDown}, {160, kDown}, {170, kDown}, {180, kReturn}, {250, kReturn},
    {310, kDown},  {320, kDown}, {330, kDown}, {340, kDown}, {350, kDown},   {360, kReturn},
    {600, kReturn}};

// The career with the editor: main menu option 3, new; the editor and the keyboard as in the
// tournament; the editor's done starts the career, whose table takes input at frame 774.
const std::vector<Press> kToCareerTable = {
    {50, kReturn},  {150, kDown},   {160, kDown},   {170, kDown},   {180, kReturn},
    {250, kReturn}, {310, kDown},   {320, kRight},  {330, kUp},     {340, kReturn},
    {400, kDown},   {410, kDown},   {420, kDown},   {430, kRight},  {440, kRight},
    {450, kReturn}, {460, kUp},     {470, kReturn}, {480, kUp},     {490, kReturn},
    {500, kUp},     {510, kReturn}, {520, kRight},  {530, kRight},  {540, kRight},
    {550, kReturn}, {610, kDown},   {620, kDown},   {630, kDown},   {640, kDown},
    {650, kDown},   {660, kReturn}};
constexpr int kCareerTableShown = 850;

std::vector<Press> joined(std::vector<Press> first, const std::vector<Press>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

bool isWhite(uint32_t c)
{
    return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
}

// Near-white pixels in the rectangle [x0, x1) x [y0, y1).
int whitePixels(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            count += isWhite(frame.at(x, y));
    return count;
}

// Where near-white text lies in the rectangle [x0, x1) x [y0, y1): its first and last
// column and its top row (all -1 when there is none).
struct Ink
{
    int left = -1, right = -1, top = -1;
};

Ink inkIn(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    Ink ink;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            if (isWhite(frame.at(x, y)))
            {
                const int ix = static_cast<int>(x), iy = static_cast<int>(y);
                ink.left = ink.left < 0 ? ix : std::min(ink.left, ix);
                ink.right = std::max(ink.right, ix);
                ink.top = ink.top < 0 ? iy : std::min(ink.top, iy);
            }
    return ink;
}

// True when the text of `ink` stands as tall at its end as at its start: some of its last
// third reaches its top row, as the capitals of the typed "MJI" do, where the small letters
// of the default "You" stop below the "Y".
::testing::AssertionResult capitalsToTheEnd(const CapturedFrame& frame, const Ink& ink)
{
    if (ink.left < 0)
        return ::testing::AssertionFailure() << "no text";
    const int from = ink.right - (ink.right - ink.left) / 3;
    for (int y = ink.top; y <= ink.top + 1; ++y)
        for (int x = from; x <= ink.right; ++x)
            if (isWhite(frame.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y))))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text from x " << ink.left << " to " << ink.right
                                         << " is lower after x " << from << " than at y " << ink.top;
}

std::string menuState(const std::string& menu, int state)
{
    return "GsFlashMenu \"" + menu + "\": input state " + std::to_string(state);
}

// The game on the sample content in English on the virtual clock, with a documents folder
// kept between the runs of one test.
class ModeRun
{
public:
    ModeRun()
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
    }

    // Runs the game until its main loop ends (at most `seconds`); its exit code, or -1 when
    // it did not end in time (it is killed then).
    int run(const std::string& keys, const std::vector<int>& captures, int seconds = 120)
    {
        std::string frames;
        for (int frame : captures)
            frames += std::to_string(frame) + " ";
        const std::string file = m_data.write("keys.txt", keys);
        GameProgram program(m_data.path(), m_lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + file, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + frames,
                             "ZEZOV_CAPTURE_DIR=" + m_captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + m_documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        if (!program.started())
            return -1;
        const bool ended = program.waitFor("OsCore: shut down", seconds);
        const int code = ended ? program.wait() : -1;
        m_output = program.output();
        return code;
    }

    CapturedFrame frame(int number) const
    {
        CapturedFrame frame;
        EXPECT_TRUE(frame.read(m_captures.path() + "/frame" + std::to_string(number) + ".bmp"))
            << number;
        return frame;
    }
    std::string savedFile(const std::string& name) const
    {
        std::ifstream in(m_documents.path() + "/My Games/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::string& output() const { return m_output; }

private:
    TempDirectory m_data;
    TempDirectory m_lock;
    TempDirectory m_captures;
    TempDirectory m_documents;
    std::string m_output;
};

// Closing the window while a round screen takes input ends the program: the screen's panel
// closes and the tournament or career leaves with it, the save box over the screen too.
TEST(ContentModeRun, LongRunClosingTheWindowOnARoundScreenEndsTheProgram)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    struct Case
    {
        const char* name;
        std::vector<Press> keys;
        int closeFrame;
        std::vector<std::string> lines; // in this order, before the main loop's end
    };
    const Case cases[] = {
        {"tournament",
         kToTournamentRound,
         900,
         {"TournamentState: loading the venue", menuState("Menu_3", 1), menuState("Menu_3", 2),
          menuState("Menu_3", 3)}},
        {"career",
         kToCareerRound,
         800,
         {menuState("Menu_4", 3), menuState("Menu_2", 1), menuState("Menu_2", 2),
          menuState("Menu_2", 3)}},
        // Save chosen: the box says the game was saved and waits for select.
        {"tournament save box",
         joined(kToTournamentRound, {{940, kDown}, {950, kReturn}}),
         1060,
         {menuState("Menu_3", 1), "memCardSaveFile", menuState("Menu_3", 2),
          menuState("Menu_3", 3)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModeRun game;
        ASSERT_EQ(game.run(script(c.keys, c.closeFrame), {}, 60), 0) << game.output();
        std::vector<std::string> lines = c.lines;
        lines.emplace_back("OsCore: the main loop ended");
        EXPECT_TRUE(inOrder(game.output(), lines)) << game.output();
    }
}

// A new tournament from the editor: an appearance choice and a typed name, the round screen
// with both names, a save, then a confirmed quit back to the main menu.
TEST(ContentModeRun, LongRunTournamentFromTheEditorShowsTheRoundSavesAndQuits)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ModeRun game;
    // Save (down, select); select ends the box; quit (down, select) and yes (right, select).
    const std::vector<Press> keys =
        joined(kToTournamentRound, {{940, kDown},
                                    {950, kReturn},
                                    {1100, kReturn},
                                    {1160, kDown},
                                    {1170, kReturn},
                                    {1250, kRight},
                                    {1260, kReturn}});
    ASSERT_EQ(game.run(script(keys, 1600), {kTournamentRoundShown}), 0) << game.output();
    const std::string& out = game.output();
    EXPECT_TRUE(inOrder(out, {menuState("Keyboard", 1), menuState("Keyboard", 3),
                              menuState("Menu_6", 1), menuState("Menu_5", 1),
                              "TournamentState: loading the venue \"Environment1v2\"",
                              menuState("Menu_3", 1), "memCardSaveFile", menuState("Menu_3", 3),
                              // The front end again, on its main menu.
                              menuState("Menu_6", 1), "OsCore: the main loop ended"}))
        << out;

    // The record keeps the typed name and the chosen appearance.
    const std::string saved = game.savedFile("KVDTOURNA.save");
    EXPECT_NE(saved.find("MJI"), std::string::npos);
    EXPECT_NE(saved.find("Human_1_2_1"), std::string::npos);

    // The round screen: the typed name on the left of the name row, short and in capitals to
    // its end, nothing after it up to the opponent's box (x 130 to 330), where the opponent's
    // name is right-aligned to x 330.
    const CapturedFrame round = game.frame(kTournamentRoundShown);
    EXPECT_GT(whitePixels(round, 56, 265, 100, 290), 40);
    EXPECT_EQ(whitePixels(round, 100, 265, 130, 290), 0);
    EXPECT_TRUE(capitalsToTheEnd(round, inkIn(round, 56, 265, 130, 290)));
    EXPECT_GT(whitePixels(round, 200, 265, 332, 305), 100);
}

// A new career from the editor with a typed name: the table's eleven rows with the name on
// the human's, the round screen and back, the trophies and back, a save and a confirmed quit.
// A second run loads the save: the same event and round, the same table.
TEST(ContentModeRun, LongRunCareerSavedFromTheTableLoadsAtTheSameEventAndRound)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ModeRun game;
    // Continue; back (down, select); trophies (down twice, select) and their continue; save
    // (down, select) and select to end the box; quit (down twice, select), yes (right, select).
    const std::vector<Press> keys = joined(kToCareerTable, {{860, kReturn},
                                                            {1010, kDown},
                                                            {1020, kReturn},
                                                            {1200, kDown},
                                                            {1210, kDown},
                                                            {1220, kReturn},
                                                            {1400, kReturn},
                                                            {1550, kDown},
                                                            {1560, kReturn},
                                                            {1700, kReturn},
                                                            {1760, kDown},
                                                            {1770, kDown},
                                                            {1780, kReturn},
                                                            {1860, kRight},
                                                            {1870, kReturn}});
    ASSERT_EQ(game.run(script(keys, 2300), {kCareerTableShown}), 0) << game.output();
    EXPECT_TRUE(inOrder(game.output(),
                        {menuState("Keyboard", 3), menuState("Menu_4", 1), menuState("Menu_4", 3),
                         menuState("Menu_2", 1), menuState("Menu_2", 3), menuState("Menu_4", 1),
                         menuState("Menu_1", 1), menuState("Menu_1", 3), menuState("Menu_4", 1),
                         "memCardSaveFile", menuState("Menu_4", 3), menuState("Menu_6", 1),
                         "OsCore: the main loop ended"}))
        << game.output();
    const std::string saved = game.savedFile("KVDCAREER.save");
    EXPECT_NE(saved.find("MJI"), std::string::npos);
    EXPECT_NE(saved.find("Human_1_2_1"), std::string::npos);

    // Eleven rows of points. The ten professionals come first, each a long name: none of
    // them is the human's short default name. The human, on no points yet, is last with the
    // typed name: short, on one line, in capitals to its end.
    const auto rowTop = [](int place)
    { return static_cast<uint32_t>(134.0 + 22.9 * place); };
    const CapturedFrame table = game.frame(kCareerTableShown);
    for (int place = 0; place < 11; ++place)
        EXPECT_GT(whitePixels(table, 275, rowTop(place), 330, rowTop(place) + 16), 10) << place;
    for (int place = 0; place < 10; ++place)
        EXPECT_GT(inkIn(table, 55, rowTop(place), 255, rowTop(place) + 18).right, 150) << place;
    const Ink human = inkIn(table, 55, rowTop(10), 255, rowTop(10) + 18);
    EXPECT_LT(human.right, 100);
    EXPECT_TRUE(capitalsToTheEnd(table, human));
    EXPECT_GT(whitePixels(table, 55, rowTop(10) + 4, 90, rowTop(10) + 16), 20);
    EXPECT_EQ(whitePixels(table, 55, rowTop(10) + 20, 200, rowTop(10) + 34), 0);

    // Main menu option 3, load (down, select), select to end the box.
    const std::vector<Press> load = {{50, kReturn}, {150, kDown}, {160, kDown}, {170, kDown},
                                     {180, kReturn}, {250, kDown}, {260, kReturn}, {350, kReturn}};
    constexpr int kLoadedTableShown = 700;
    ASSERT_EQ(game.run(script(load, 800), {kLoadedTableShown}), 0) << game.output();
    EXPECT_TRUE(inOrder(game.output(),
                        {"memCardLoadFile",
                         "NewOrLoadMenuState: the loaded career is the current match (type 0, "
                         "round 0)",
                         menuState("Menu_4", 1)}))
        << game.output();
    // The loaded table is the saved one, row for row (the lit backdrop behind it moves a
    // little: a few pixels either way).
    const CapturedFrame loaded = game.frame(kLoadedTableShown);
    for (int place = 0; place < 11; ++place)
    {
        const int now = whitePixels(loaded, 50, rowTop(place), 330, rowTop(place) + 20);
        const int before = whitePixels(table, 50, rowTop(place), 330, rowTop(place) + 20);
        EXPECT_NEAR(now, before, 5 + before / 50) << place;
    }
}

} // namespace
