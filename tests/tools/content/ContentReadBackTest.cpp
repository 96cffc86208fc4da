#include "base/BcImage.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "platform/OsJoystick.h"
#include "platform/OsKeyboard.h"
#include "platform/OsMouse.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcShaderLayer.h"
#include "render/RcTexture.h"
#include "render/RcTextureManager.h"
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"
#include "sound/SndWaveHeader.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/ScreenPictures.h"
#include "tools/content/ContentSettings.h"
#include "world/GsGameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

bool errorLogged()
{
    return std::filesystem::exists("error.log");
}

// Every action the game's states read, by name.
const char* const kActions[] = {
    "Console", "ConsoleFullScreen", "ExitGame", "menuup", "menudown", "menuleft", "menuright",
    "menuselect", "menucancel", "left", "right", "Left", "Right", "PlayerSelectUp",
    "PlayerSelectDown", "PlayerSelectLeft", "PlayerSelectRight", "nameentrydelete", "QuickGameUp",
    "QuickGameDown", "QuickGameLeft", "QuickGameRight", "PartyGameUp", "PartyGameDown",
    "PartyThrow", "Action", "Pause", "MouseThrow", "PitchTrackCamera", "LookLock", "AnalogLeftX",
    "AnalogLeftY", "Action1", "AnalogLeftX1", "AnalogLeftY1", "AnalogRightX1", "AnalogRightY1",
    "DoubleSpeed1", "FullScreen1", "Cross1", "Circle1", "Action2", "AnalogLeftX2", "AnalogLeftY2",
    "AnalogRightX2", "AnalogRightY2", "DoubleSpeed2", "FullScreen2", "Cross2", "Circle2"};

TEST(ContentSettingsReadBack, GameIniBindsEveryActionToAButtonThePlatformKnows)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    GsGameSettings settings("", "Game.ini");
    EXPECT_STREQ(settings.level.c_str(), "Default");

    // Each binding line names an action and a key, mouse button or pad button of its device.
    OsKeyboard keyboard;
    keyboard.initialise();
    OsMouse mouse;
    OsJoystick pad;
    std::set<std::string> bound;
    std::istringstream lines(GeneratedContent::readFile("Game.ini"));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string keyword, action, button;
        words >> keyword >> action >> button;
        int code = 0;
        if (keyword == "BindKey")
            code = keyboard.buttonCode(button.c_str());
        else if (keyword == "BindMouseButton")
            code = mouse.buttonCode(button.c_str());
        else if (keyword == "BindJoystickButton")
            code = pad.buttonCode(button.c_str());
        else
            continue;
        EXPECT_GE(code, 0) << line;
        bound.insert(action);
    }
    for (const char* action : kActions)
        EXPECT_TRUE(bound.count(action)) << action << " is not bound";
    EXPECT_FALSE(errorLogged());
}

// The name entry reads select, cancel and delete in one tick, and cancel leaves the screen
// whatever else was pressed: no key or button may drive two of them. Backspace and Delete rub
// out a letter, Escape goes back; on a pad square rubs out and triangle goes back.
TEST(ContentSettingsReadBack, TheNameEntrysDeleteSelectAndCancelShareNoKey)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    // The actions each "<keyword> <button>" drives.
    std::map<std::string, std::set<std::string>> actionsOf;
    std::istringstream lines(GeneratedContent::readFile(content.path() + "/Game.ini"));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string keyword, action, button;
        words >> keyword >> action >> button;
        if (keyword.rfind("Bind", 0) == 0 && !button.empty())
            actionsOf[keyword + " " + button].insert(action);
    }
    const std::set<std::string> nameEntry = {"menuselect", "menucancel", "nameentrydelete"};
    for (const auto& [button, actions] : actionsOf)
    {
        std::vector<std::string> clashing;
        std::set_intersection(actions.begin(), actions.end(), nameEntry.begin(), nameEntry.end(),
                              std::back_inserter(clashing));
        EXPECT_LE(clashing.size(), 1u) << button << " drives " << clashing.front() << " and "
                                       << clashing.back();
    }
    const struct
    {
        const char* button;
        const char* action;
    } expected[] = {{"BindKey backspace", "nameentrydelete"},
                    {"BindKey del", "nameentrydelete"},
                    {"BindKey escape", "menucancel"},
                    {"BindJoystickButton jsquare", "nameentrydelete"},
                    {"BindJoystickButton jtriangle", "menucancel"}};
    for (const auto& binding : expected)
        EXPECT_EQ(actionsOf[binding.button].count(binding.action), 1u)
            << binding.button << " does not drive " << binding.action;
}

// The generated "Game.ini" gives a player a quiet terminal: reading it mutes logMessage (the
// tests' own copy turns the log back on at its end).
TEST(ContentSettingsReadBack, GameIniMutesTheLogAndATestCopyShowsItAll)
{
    TempDirectory folder;
    folder.write("Game.ini", content::ContentSettings::gameIni());
    {
        ScopedWorkingDirectory cwd(folder.path());
        GsGameSettings settings("", "Game.ini");
        EXPECT_EQ(logSuppressed(), 1);
    }
    ScopedWorkingDirectory cwd(GeneratedContent::instance().path());
    GsGameSettings settings("", "Game.ini");
    EXPECT_EQ(logSuppressed(), 0);
    setLogSuppressed(0);
}

class ContentPicturesReadBack : public ScreenTest
{
protected:
    // The texture a bitmap's first shader maps, or null.
    static const RcTexture* textureOf(GsBitmap* bitmap)
    {
        RcShader* shader = bitmap ? bitmap->currentShader() : nullptr;
        if (!shader || shader->layerCount() == 0)
            return nullptr;
        const RcLayerMap* map = shader->layerAt(0)->currentMapEntry();
        return map && map->texture && map->texture->texture() ? map->texture : nullptr;
    }
};

TEST_F(ContentPicturesReadBack, FontsHoldEveryCodeAndEveryPictureMapsATexture)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    for (const char* path : {"scripts/fonts/ariel_12_bold_pc.font",
                             "scripts/fonts/ariel_12_bold_save_pc.font",
                             "scripts/fonts/ariel_10_bold.font", "scripts/fonts/player_title_font.font"})
    {
        SCOPED_TRACE(path);
        GsFont* font = loadWritten(path);
        ASSERT_NE(font, nullptr);
        for (int code = 32; code <= 255; ++code)
            EXPECT_NE(font->glyph(code), nullptr) << code;
        EXPECT_GT(font->glyph('W')->advance(), font->glyph('i')->advance());
        EXPECT_NE(textureOf(font->bitmap()), nullptr);
    }
    // Every picture by its shader, and the console's two by the names the console asks for.
    std::vector<std::string> pictures = {"Shaders/console\\console.tga", "Shaders/console\\font.tga"};
    for (const std::string& name : content.files())
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".shader") == 0)
            pictures.push_back(name);
    EXPECT_GT(pictures.size(), 2u + 21 + 6 + 11 + 78);
    std::vector<GsBitmap*> bitmaps(pictures.size(), nullptr);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        newBitmapRequest()->setTarget(&bitmaps[i], pictures[i].c_str());
    BcResourceManager::instance()->loadRequested();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_NE(textureOf(bitmaps[i]), nullptr) << pictures[i];
    EXPECT_FALSE(errorLogged());
}

// Every script of the content lies far inside what one read may cost, and every shader far
// inside the layers a shader may keep: no read opens a sixteenth of the files or makes a
// sixteenth of the alias words a read may (each opens its own file alone and names no
// alias), and no shader has more than a quarter of the layers (each has one). The most of
// each are kept as test properties.
TEST_F(ContentPicturesReadBack, EveryScriptLiesFarInsideWhatAReadAndAShaderMayCost)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    const std::set<std::string> kinds = {".shader", ".bonedmodel", ".dsp",    ".animcfg",
                                         ".audio",  ".ps",         ".font",   ".cfg",
                                         ".script", ".ini",        ".txt",    ".sema"};
    uint32_t scripts = 0;
    uint32_t shaders = 0;
    uint32_t mostFiles = 0;
    uint32_t mostWords = 0;
    uint32_t mostLayers = 0;
    for (const std::string& name : content.files())
    {
        if (!kinds.count(std::filesystem::path(name).extension().string()))
            continue;
        SCOPED_TRACE(name);
        BcTokeniser reader(name.c_str());
        while (!reader.atEnd())
            reader.nextLine();
        mostFiles = std::max(mostFiles, reader.filesOpened());
        mostWords = std::max(mostWords, reader.aliasWordsMade());
        ++scripts;
        if (std::filesystem::path(name).extension() != ".shader")
            continue;
        RcResourcePointer group;
        RcShaderManager::instance()->find(name.c_str(), group);
        ASSERT_TRUE(group);
        for (uint32_t i = 0; i < group->shaderCount(); ++i)
        {
            EXPECT_EQ(group->shaderAt(i)->layersLeftOut(), 0u);
            mostLayers = std::max(mostLayers, group->shaderAt(i)->layerCount());
            ++shaders;
        }
    }
    EXPECT_GT(scripts, 500u);
    EXPECT_GT(shaders, 500u);
    EXPECT_LE(mostFiles * 16, BcTokeniser::maxFilesPerRead);
    EXPECT_LE(mostWords * 16, BcTokeniser::maxAliasWordsPerRead);
    EXPECT_LE(mostLayers * 4, RcShader::kMaxLayers);
    RecordProperty("most_files_a_read", std::to_string(mostFiles));
    RecordProperty("most_alias_words_a_read", std::to_string(mostWords));
    RecordProperty("most_layers_a_shader", std::to_string(mostLayers));
    EXPECT_FALSE(errorLogged());
}

// Every glyph of every font, as the game reads the font, draws only its own ink: the texels its
// quad can read (filtered, as the reader shifts it) hold whole shapes of ink that no other
// glyph's quad reads.
TEST_F(ContentPicturesReadBack, EveryGlyphReadsOnlyItsOwnCell)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    ScreenPictures sheets;
    for (const char* path :
         {"scripts/fonts/ariel_12_bold_pc.font", "scripts/fonts/ariel_12_bold_save_pc.font",
          "scripts/fonts/ariel_10_bold.font", "scripts/fonts/player_title_font.font"})
    {
        SCOPED_TRACE(path);
        GsFont* font = loadWritten(path);
        ASSERT_NE(font, nullptr);
        const std::vector<std::string> faults = sheets.glyphsReadingOthers(*font);
        EXPECT_TRUE(faults.empty()) << faults.size() << " glyphs, the first: " << faults.front();
    }
    EXPECT_FALSE(errorLogged());
}

// The party games' logos (thirteen games in six languages) keep the texture loader's size
// rule, square and a power of two wide: the loader lists every other size as invalid and
// stretches it.
TEST_F(ContentPicturesReadBack, PartyLogosAreSquarePowerOfTwoTextures)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    std::vector<std::string> logos;
    for (const std::string& name : content.files())
        if (name.rfind("Resources/PartyGames/Logos/", 0) == 0 &&
            name.compare(name.size() - 7, 7, ".shader") == 0)
            logos.push_back(name);
    ASSERT_EQ(logos.size(), 78u);
    const std::size_t invalidBefore = RcTextureManager::instance()->invalidNames().size();
    std::vector<GsBitmap*> bitmaps(logos.size(), nullptr);
    for (std::size_t i = 0; i < logos.size(); ++i)
        newBitmapRequest()->setTarget(&bitmaps[i], logos[i].c_str());
    BcResourceManager::instance()->loadRequested();
    for (std::size_t i = 0; i < logos.size(); ++i)
    {
        const RcTexture* texture = textureOf(bitmaps[i]);
        ASSERT_NE(texture, nullptr) << logos[i];
        EXPECT_EQ(texture->size(), 128u) << logos[i];
    }
    const std::vector<BcString>& invalid = RcTextureManager::instance()->invalidNames();
    for (std::size_t i = invalidBefore; i < invalid.size(); ++i)
        ADD_FAILURE() << "invalid texture " << invalid[i].c_str();
}

// Every party game's badge letters its name large enough to read where the party set-up shows
// it at half its 128 texels: in one or two lines, each at least 11 texels (5.5 pixels there)
// from its highest to its lowest ink, and all of it on the badge's disc (62 texels round
// its centre).
TEST(ContentPicturesLettering, PartyLogosLetterTheirNamesLargeEnoughForTheSetUp)
{
    const GeneratedContent& content = GeneratedContent::instance();
    int logos = 0;
    for (const std::string& name : content.files())
    {
        if (name.rfind("Textures/PartyGames/Logos/", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        BcImage image;
        ASSERT_TRUE(
            image.readTga(BcString((content.path() + "/" + name).c_str()), BcImage::kRgba32));
        ASSERT_EQ(image.width(0), 128u);
        // The rows holding the lettering's white, gathered into lines: an accent a row or two
        // above its letter belongs to the letter's line.
        std::vector<std::pair<uint32_t, uint32_t>> lines;
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 128; ++x)
            {
                const uint32_t c = image.pixelRgba(x, y, 0);
                if ((c & 0xFF) <= 200 || (c >> 8 & 0xFF) <= 200 || (c >> 16 & 0xFF) <= 200 ||
                    (c >> 24) <= 128)
                    continue;
                EXPECT_LT(std::hypot(x + 0.5 - 64.0, y + 0.5 - 64.0), 62.0) << x << ", " << y;
                if (!lines.empty() && y <= lines.back().second + 3)
                    lines.back().second = y;
                else
                    lines.emplace_back(y, y);
            }
        EXPECT_GE(lines.size(), 1u);
        EXPECT_LE(lines.size(), 2u);
        for (const auto& [top, bottom] : lines)
            EXPECT_GE(bottom - top + 1, 11u) << "rows " << top << " to " << bottom;
        ++logos;
    }
    EXPECT_EQ(logos, 78);
}

// Where a trophy's picture letters its number: the box of the texels `inked` picks out above
// the cup's plinth (rows 48 on, dark wood) (top > bottom when none is), and the picture's
// bytes.
struct TrophyLettering
{
    uint32_t top = 64, bottom = 0, left = 64, right = 0;
    std::string bytes;
};

TrophyLettering
trophyLettering(const std::string& picture,
                const std::function<bool(uint32_t r, uint32_t g, uint32_t b)>& inked)
{
    TrophyLettering found;
    const std::string path = GeneratedContent::instance().path() + "/Textures/Trophy/" + picture;
    found.bytes = GeneratedContent::readFile(path);
    BcImage image;
    EXPECT_TRUE(image.readTga(BcString(path.c_str()), BcImage::kRgba32)) << picture;
    EXPECT_EQ(image.width(0), 64u) << picture;
    for (uint32_t y = 0; y < std::min(image.height(0), 48u); ++y)
        for (uint32_t x = 0; x < image.width(0); ++x)
        {
            const uint32_t c = image.pixelRgba(x, y, 0);
            if ((c >> 24) <= 128 || !inked(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF))
                continue;
            found.top = std::min(found.top, y);
            found.bottom = std::max(found.bottom, y);
            found.left = std::min(found.left, x);
            found.right = std::max(found.right, x);
        }
    return found;
}

// The number stands on the bowl, at least 10 texels tall (from where the cabinet shows the
// 64-texel picture about 200 pixels high): between the handles, above the stem.
void expectNumberOnTheBowl(const TrophyLettering& number)
{
    ASSERT_LE(number.top, number.bottom) << "no lettering";
    EXPECT_GE(number.bottom - number.top + 1, 10u);
    EXPECT_GE(number.top, 6u);
    EXPECT_LE(number.bottom, 34u);
    EXPECT_GE(number.left, 10u);
    EXPECT_LE(number.right, 54u);
}

// The trophy cabinet shows each trophy by its picture, won or locked, and moving among them
// must show a change: each of the ten locked pictures letters its number in white on its grey
// bowl, and each of the ten won ones engraves it dark on its metal (the light metals leave no
// white to letter with); no two of the twenty are alike.
TEST(ContentPicturesLettering, EachLockedTrophyLettersItsNumberOnItsBowl)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    std::set<std::string> pictures;
    for (int number = 1; number <= 10; ++number)
    {
        SCOPED_TRACE(number);
        const TrophyLettering locked = trophyLettering(
            "LockedTrophy" + std::to_string(number) + ".tga",
            [](uint32_t r, uint32_t g, uint32_t b) { return r > 200 && g > 200 && b > 200; });
        expectNumberOnTheBowl(locked);
        pictures.insert(locked.bytes);
    }
    EXPECT_EQ(pictures.size(), 10u);
}

TEST(ContentPicturesLettering, EachWonTrophyEngravesItsNumberOnItsBowl)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    std::set<std::string> pictures;
    for (int number = 1; number <= 10; ++number)
    {
        SCOPED_TRACE(number);
        // The cup's own darkest parts (its shade lines and handles) keep a channel above 90.
        const TrophyLettering won = trophyLettering("Trophy" + std::to_string(number) + ".tga",
                                                    [](uint32_t r, uint32_t g, uint32_t b)
                                                    { return r < 90 && g < 90 && b < 90; });
        expectNumberOnTheBowl(won);
        pictures.insert(won.bytes);
        pictures.insert(trophyLettering("LockedTrophy" + std::to_string(number) + ".tga",
                                        [](uint32_t, uint32_t, uint32_t) { return false; })
                            .bytes);
    }
    EXPECT_EQ(pictures.size(), 20u);
}

// The font sheets and the power meter keep the texture loader's size rule too: each is read as
// written, square and a power of two wide, and none is listed as invalid and stretched.
TEST_F(ContentPicturesReadBack, FontSheetsAndThePowerMeterAreSquarePowerOfTwoTextures)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    const std::size_t invalidBefore = RcTextureManager::instance()->invalidNames().size();
    for (const char* path :
         {"scripts/fonts/ariel_12_bold_pc.font", "scripts/fonts/ariel_12_bold_save_pc.font",
          "scripts/fonts/ariel_10_bold.font", "scripts/fonts/player_title_font.font"})
    {
        GsFont* font = loadWritten(path);
        ASSERT_NE(font, nullptr) << path;
        const RcTexture* sheet = textureOf(font->bitmap());
        ASSERT_NE(sheet, nullptr) << path;
        EXPECT_EQ(sheet->size(), 512u) << path;
    }
    GsBitmap* meter = nullptr;
    newBitmapRequest()->setTarget(&meter, "Shaders/PowerMeter/PowerMeter.shader");
    BcResourceManager::instance()->loadRequested();
    const RcTexture* meterTexture = textureOf(meter);
    ASSERT_NE(meterTexture, nullptr);
    EXPECT_EQ(meterTexture->size(), 128u);
    const std::vector<BcString>& invalid = RcTextureManager::instance()->invalidNames();
    for (std::size_t i = invalidBefore; i < invalid.size(); ++i)
        ADD_FAILURE() << "invalid texture " << invalid[i].c_str();
    EXPECT_FALSE(errorLogged());
}

// The language menu's flags and the replay mark keep the size rule as well: the loader used
// to list them as invalid (twice for each flag at every level load, once more a match for the
// mark) and stretch them to the squares the game draws them in.
TEST_F(ContentPicturesReadBack, FlagsAndTheReplayMarkAreSquarePowerOfTwoTextures)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    const struct
    {
        const char* shader;
        uint32_t size;
    } pictures[] = {
        {"Shaders/Flags/flags_eng.shader", 32}, {"Shaders/Flags/flags_fre.shader", 32},
        {"Shaders/Flags/flags_itl.shader", 32}, {"Shaders/Flags/flags_ger.shader", 32},
        {"Shaders/Flags/flags_spa.shader", 32}, {"Shaders/Flags/flags_dut.shader", 32},
        {"Shaders/HUD/Replay.shader", 64},
    };
    const std::size_t invalidBefore = RcTextureManager::instance()->invalidNames().size();
    GsBitmap* bitmaps[std::size(pictures)] = {};
    for (std::size_t i = 0; i < std::size(pictures); ++i)
        newBitmapRequest()->setTarget(&bitmaps[i], pictures[i].shader);
    BcResourceManager::instance()->loadRequested();
    for (std::size_t i = 0; i < std::size(pictures); ++i)
    {
        const RcTexture* texture = textureOf(bitmaps[i]);
        ASSERT_NE(texture, nullptr) << pictures[i].shader;
        EXPECT_EQ(texture->size(), pictures[i].size) << pictures[i].shader;
    }
    const std::vector<BcString>& invalid = RcTextureManager::instance()->invalidNames();
    for (std::size_t i = invalidBefore; i < invalid.size(); ++i)
        ADD_FAILURE() << "invalid texture " << invalid[i].c_str();
    EXPECT_FALSE(errorLogged());
}

// And so does every picture the generator writes: each TGA is square, a power of two wide and
// at most 1024 wide, so that no level load reports "Invalid Textures:".
TEST(ContentTexturesReadBack, EveryTgaIsSquareAndAPowerOfTwoWide)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    int pictures = 0;
    for (const std::string& name : content.files())
    {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tga") != 0)
            continue;
        const std::string bytes = GeneratedContent::readFile(content.path() + "/" + name);
        ASSERT_GE(bytes.size(), 18u) << name;
        const auto word = [&](std::size_t at)
        {
            return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        };
        const uint32_t width = word(12), height = word(14);
        EXPECT_EQ(width, height) << name;
        EXPECT_TRUE(width >= 1 && width <= 1024 && (width & (width - 1)) == 0)
            << name << " is " << width << " wide";
        ++pictures;
    }
    EXPECT_GT(pictures, 400);
}


// 22) in every language fit on one line of the 200-pixel name boxes in the menu font: the
// ranking table's rows, 22.9 pixels apart, and the round screen's opponent box.
TEST_F(ContentPicturesReadBack, EveryRosterNameFitsANameBoxOnOneLine)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    GsFont* font = loadWritten("scripts/fonts/ariel_12_bold_pc.font");
    ASSERT_NE(font, nullptr);
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* players = manager->findOrLoad("Players");
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        for (uint32_t item = 12; item <= 22; ++item)
        {
            const std::string name = players->get(item);
            int64_t width = 0;
            for (char c : name)
                width += font->charWidth(static_cast<uint8_t>(c));
            EXPECT_FALSE(name.empty()) << item;
            EXPECT_LT(width, 200) << item << " \"" << name << "\"";
        }
    }
    manager->setLanguage(1);
    EXPECT_FALSE(errorLogged());
}

// Every screen of the save and load box, its lines joined as the box joins them, fits the
// box's text box (460 wide, 50 high: two lines of the box font) in every language, each line
// apart from the next.
TEST_F(ContentPicturesReadBack, EverySaveBoxScreenFitsItsTextBoxInTwoLines)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    GsFont* font = loadWritten("scripts/fonts/ariel_12_bold_save_pc.font");
    ASSERT_NE(font, nullptr);
    // The lines of each screen, by "Memcard" item.
    const std::vector<std::vector<uint32_t>> screens = {
        {10, 11}, {32, 7},     {18, 19, 7}, {42, 43, 20}, {8, 7},  {14, 7}, {28, 29, 7}, {30, 31},
        {9, 7},   {16, 17, 7}, {36, 37},    {38, 39},     {41, 7}, {40, 7}, {12, 13}};
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* memcard = manager->findOrLoad("Memcard");
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        for (const std::vector<uint32_t>& screen : screens)
        {
            std::string joined;
            for (size_t line = 0; line < screen.size(); ++line)
            {
                const std::string text = memcard->get(screen[line]);
                EXPECT_FALSE(text.empty()) << screen[line];
                joined += text;
                // A line that another follows ends apart from it.
                if (line + 1 < screen.size() && !text.empty())
                {
                    EXPECT_TRUE(text.back() == ' ' || text.back() == '\n') << "\"" << text << "\"";
                }
            }
            EXPECT_LE(font->textHeight(460.0f, "%s", joined.c_str()), 50.0f) << joined;
        }
    }
    manager->setLanguage(1);
    EXPECT_FALSE(errorLogged());
}

class ContentSoundsReadBack : public BankTest
{
};

TEST_F(ContentSoundsReadBack, EveryBankLoadsAndEverySampleIsAWave)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    const struct
    {
        const char* bank;
        std::vector<const char*> sounds;
    } banks[] = {
        {"Other.audio", {"menu_toggle", "menu_select", "menu_cancel", "heartbeat", "footstep_1", "footstep_2"}},
        {"Zezov.audio", {"dart_1", "dart_3", "wire_1", "wire_2"}},
        {"Crowd.audio", {"crowd_1", "crowd_2", "goodshot011", "goodshot013", "poorshot002", "miss001"}},
        {"PartyGames.audio", {"party_start", "party_over", "party_elim_knockout", "party_dart_hit"}},
        {"Announcer.audio", {"An_000", "An_026", "An_180", "An_180v3", "yr_2", "yr_180", "tf_Rupert",
                             "Fenwick", "player1", "tf_player2", "gl_3", "gls_3", "gsm"}},
    };
    for (const auto& entry : banks)
        SndSFXManager::instance()->requestAudioScript(entry.bank);
    BcResourceManager::instance()->loadRequested();
    for (const auto& entry : banks)
    {
        SCOPED_TRACE(entry.bank);
        SndAudioScript* bank = SndSFXManager::findBank(entry.bank);
        ASSERT_NE(bank, nullptr);
        for (const char* name : entry.sounds)
            EXPECT_TRUE(bank->findSound(name, nullptr)) << name;
        SndSFXManager::instance()->prepareAllSounds(entry.bank);
        for (int32_t i = 0; i < bank->soundCount(); ++i)
        {
            const SndSound* sound = bank->soundAt(i);
            ASSERT_EQ(sound->layerCount(), 1) << sound->name().c_str();
            const SndSampleEntry& sample = sound->layer(0)->entries().at(0);
            EXPECT_TRUE(sample.sample && sample.sample->isLoaded()) << sound->name().c_str();
        }
    }
    EXPECT_EQ(SndSFXManager::findBank("Announcer.audio")->soundCount(), 181 + 3 + 179 + 34 + 26 + 1);
    for (const char* music : {"FrontEnd", "Intro_1", "Intro_2", "Intro_3", "Intro_4"})
    {
        // The music player streams these: each must be a wave of a few seconds at least.
        const std::string bytes =
            GeneratedContent::readFile(std::string("Resources/Sounds/music/") + music + ".wav");
        SndWaveHeader header;
        header.setBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(parseWaveHeader(header, music)) << music;
        EXPECT_GT(header.dataSize, header.averageBytesPerSecond * 5) << music;
    }
    EXPECT_FALSE(errorLogged());
}

} // namespace
