#include "base/BcImage.h"
#include "base/BcString.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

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

// A portrait as the sample content maps it: the picture its shader in
// "Shaders/Players/Portraits" names, read from the generated data.
BcImage portraitPicture(const std::string& rosterName)
{
    const std::string folder = GeneratedContent::instance().path() + "/";
    std::istringstream shader(
        GeneratedContent::readFile(folder + "Shaders/Players/Portraits/" + rosterName + ".shader"));
    BcImage picture;
    for (std::string word; shader >> word;)
        if (word == "map" && shader >> word)
        {
            EXPECT_TRUE(picture.readTga(BcString((folder + word).c_str()), BcImage::kRgba32))
                << word;
            return picture;
        }
    ADD_FAILURE() << "no map in the portrait shader of " << rosterName;
    return picture;
}

// Pixel rows and columns [x0, x1) x [y0, y1) of a frame.
struct Window
{
    uint32_t x0, y0, x1, y1;
};
constexpr Window kWholeFrame = {0, 0, ~0u, ~0u};

// The share of the picture's flat texels (those as coloured as their eight neighbours) that
// the frame shows in their own place when the picture fills the rectangle [x0, x0 + width)
// x [y0, y0 + height): flat texels do not depend on how the picture is filtered. Only the
// texels that fall in `window` count.
double shownShare(const CapturedFrame& frame, const BcImage& picture, double x0, double y0,
                  double width, double height, const Window& window = kWholeFrame)
{
    const auto channel = [](uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); };
    const auto near = [&](uint32_t rgba, uint32_t other, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(channel(rgba, shift) - channel(other, shift)) > tolerance)
                return false;
        return true;
    };
    const uint32_t w = picture.width(0);
    const uint32_t h = picture.height(0);
    int flat = 0;
    int shown = 0;
    for (uint32_t ty = 1; ty + 1 < h; ++ty)
        for (uint32_t tx = 1; tx + 1 < w; ++tx)
        {
            const uint32_t texel = picture.pixelRgba(tx, ty, 0); // 0xAABBGGRR
            bool isFlat = true;
            for (uint32_t ny = ty - 1; ny <= ty + 1; ++ny)
                for (uint32_t nx = tx - 1; nx <= tx + 1; ++nx)
                    isFlat = isFlat && near(texel, picture.pixelRgba(nx, ny, 0), 6);
            const auto x = static_cast<uint32_t>(x0 + (tx + 0.5) * width / w);
            const auto y = static_cast<uint32_t>(y0 + (ty + 0.5) * height / h);
            if (!isFlat || x < window.x0 || x >= window.x1 || y < window.y0 || y >= window.y1)
                continue;
            ++flat;
            const uint32_t pixel = frame.at(x, y); // 0xRRGGBB
            const uint32_t asRgba = (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
            shown += near(texel, asRgba, 20);
        }
    return flat == 0 ? 0.0 : static_cast<double>(shown) / flat;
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

// The round screen of a tournament and of a career shows the portraits of the two roster
// entries it plays, the human's on the left and the opponent's on the right, each 110 pixels
// square over the information panel.
TEST(ContentModeRun, LongRunRoundScreensShowBothPlayersPortraits)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    struct Case
    {
        const char* name;
        std::vector<Press> keys;
        int shownFrame;
    };
    const Case cases[] = {
        {"tournament", kToTournamentRound, kTournamentRoundShown},
        {"career", kToCareerRound, 760},
    };
    // The portraits' centres in clip space (y up).
    const double centreX[2] = {-0.63, -0.15};
    const double centreY = 0.266;
    const std::regex shownEntries("TournamentDisplayState: round \"[^\"]*\", the portraits of "
                                  "roster entries (\\d+) \\(([^)]*)\\) and (\\d+) \\(([^)]*)\\)");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModeRun game;
        ASSERT_EQ(game.run(script(c.keys, c.shownFrame + 20), {c.shownFrame}, 60), 0)
            << game.output();
        std::smatch entries;
        ASSERT_TRUE(std::regex_search(game.output(), entries, shownEntries)) << game.output();
        // The human plays roster entry 0, the sample roster's "Human"; the opponent one of the
        // ten professionals.
        EXPECT_EQ(entries[1], "0");
        EXPECT_NE(entries[3], "0");
        const std::string names[2] = {entries[2], entries[4]};
        EXPECT_EQ(names[0], "Human");
        ASSERT_NE(names[0], names[1]);
        const BcImage pictures[2] = {portraitPicture(names[0]), portraitPicture(names[1])};
        ASSERT_GT(pictures[0].width(0), 2u);
        ASSERT_GT(pictures[1].width(0), 2u);

        const CapturedFrame frame = game.frame(c.shownFrame);
        ASSERT_GT(frame.width, 0u);
        const double width = 110.0 * frame.width / 640.0;
        const double height = 110.0 * frame.height / 480.0;
        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(names[side]);
            const double x0 = (centreX[side] + 1.0) / 2.0 * frame.width - width / 2.0;
            const double y0 = (1.0 - centreY) / 2.0 * frame.height - height / 2.0;
            // Its own portrait in place, not the other player's.
            EXPECT_GT(shownShare(frame, pictures[side], x0, y0, width, height), 0.95);
            EXPECT_LT(shownShare(frame, pictures[1 - side], x0, y0, width, height), 0.5);
        }
    }
}

// The player select of a quick game shows the portrait of the roster entry chosen, 165 pixels
// square centred on clip (0.63, -0.18), in the window the menu confines it to and the panel
// frames: 430 to 590 across and, 125 to 280 up from the bottom, rows 200 to 355. The window
// shows the portrait from its top rows to its bottom rows.
TEST(ContentModeRun, LongRunThePlayerSelectShowsThePortraitWholeInItsWindow)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    // English, main menu option 0 (quick game), one player, the settings as they are; yes.
    const std::vector<Press> keys = {{50, kReturn},  {150, kReturn}, {250, kReturn},
                                     {350, kReturn}, {420, kRight},  {430, kReturn}};
    constexpr int kShown = 560;
    ModeRun game;
    ASSERT_EQ(game.run(script(keys, kShown + 20), {kShown}, 60), 0) << game.output();
    ASSERT_TRUE(inOrder(game.output(), {menuState("PlayerSelect", 1)})) << game.output();

    // The first entry offered is the roster's entry 1, the first professional.
    const BcImage picture = portraitPicture("Hadley");
    ASSERT_GT(picture.width(0), 2u);
    const CapturedFrame frame = game.frame(kShown);
    ASSERT_EQ(frame.width, 640u);
    const double size = 165.0;
    const double x0 = (0.63 + 1.0) * 320.0 - size / 2.0;
    const double y0 = (1.0 + 0.18) * 240.0 - size / 2.0;
    struct Band
    {
        const char* name;
        Window window;
    };
    const Band bands[] = {
        {"top rows", {430, 200, 590, 216}},
        {"middle rows", {430, 260, 590, 300}},
        {"bottom rows", {430, 339, 590, 355}},
    };
    for (const Band& band : bands)
        EXPECT_GT(shownShare(frame, picture, x0, y0, size, size, band.window), 0.95) << band.name;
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
    // Nothing under the name but the panel's bottom edge, two rows at y = 390.
    EXPECT_EQ(whitePixels(table, 55, rowTop(10) + 20, 200, 390), 0);
    EXPECT_EQ(whitePixels(table, 55, 392, 200, rowTop(10) + 34), 0);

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
