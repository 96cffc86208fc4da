#include "tests/tools/content/ScreenTour.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ZezovGameState.h"
#include "render/RcDevice.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFontManager.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsScreenRecorder.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/support/GameProgram.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/ScreenTextRules.h"
#include "tools/content/ContentPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// The failures reported while the program's output was collected, with their lines.
void printFailures(const std::string& out)
{
    if (!::testing::Test::HasFailure())
        return;
    std::istringstream in(out);
    int left = 0;
    for (std::string line; std::getline(in, line);)
    {
        if (line.find(": Failure") != std::string::npos)
            left = 12;
        else if (line.rfind("outputDebugString", 0) == 0 || line.rfind("outputToConsole", 0) == 0)
            left = 0;
        if (left > 0)
        {
            std::printf("%s\n", line.c_str());
            --left;
        }
    }
}

} // namespace

ScreenTour::ScreenTour(ScreenFindings& findings)
    : m_findings(findings), m_cwd(m_data.path()), m_words(m_data.path())
{
    fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
    InProcessGame::setEnvironment(m_environment, m_lock.path(), m_documents.path());
    m_environment.set("ZEZOV_CAPTURE_DIR", m_captures.path().c_str());
    m_environment.set("ZEZOV_QUICK_MATCH", nullptr);
    m_environment.set("LC_ALL", nullptr);
    m_environment.set("LC_MESSAGES", nullptr);
    GsScreenRecorder::instance();
}

ScreenTour::~ScreenTour()
{
    finish();
    GsScreenRecorder::destroyInstance();
}

void ScreenTour::start(const std::string& locale, const std::string& label)
{
    finish();
    m_environment.set("LANG", locale.c_str());
    // Each run starts without saves; one run saves and loads again.
    fs::remove_all(m_documents.path() + "/My Games");
    m_label = label;
    m_pictures = ScreenPictures();
    m_game = std::make_unique<InProcessGame>();
}

bool ScreenTour::finish()
{
    if (!m_game)
        return true;
    stopWatching();
    const int exitCode = m_game->finish();
    const std::string out = m_game->output();
    m_game.reset();
    m_pictures = ScreenPictures();
    printFailures(out);
    // Every asset asked for and not found is logged as "missing <kind>: <name> (<who>)".
    for (const std::string& line : linesWith(out, "missing "))
        if (line.find(": ", line.find("missing ")) != std::string::npos)
            m_findings.add(ScreenFindings::kLog, m_label, line);
    const std::string errorLog = m_data.path() + "/error.log";
    if (fs::exists(errorLog))
    {
        std::istringstream lines(GeneratedContent::readFile(errorLog));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                m_findings.add(ScreenFindings::kLog, m_label, "error.log: " + line);
        fs::remove(errorLog);
    }
    EXPECT_EQ(exitCode, 0) << m_label;
    return exitCode == 0;
}

bool ScreenTour::frame()
{
    if (!m_game)
        return false;
    recorder().clear();
    const bool running = m_game->frame();
    for (const auto& watcher : m_watchers)
        watcher();
    return running;
}

void ScreenTour::press(int key)
{
    m_game->keyDown(key);
    frame();
    m_game->keyUp(key);
    frame();
}

void ScreenTour::idle(int frames)
{
    for (int i = 0; i < frames; ++i)
        frame();
}

bool ScreenTour::until(const std::function<bool()>& done, int frames)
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

BcState* ScreenTour::state(const char* name)
{
    for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
        if (s->name().equalsNoCase(name))
            return s;
    return nullptr;
}

std::string ScreenTour::stateChain()
{
    std::string chain;
    for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
    {
        chain.append(chain.empty() ? "" : " > ").append(s->name().c_str());
        chain.append(" (stage ").append(std::to_string(s->stage()));
        if (GsFlashMenu* panel = flashMenuOf(s))
            chain.append(", input state ").append(std::to_string(panel->inputState()));
        chain.append(")");
    }
    return chain;
}

GsFlashMenu* ScreenTour::flashMenuOf(BcState* menu)
{
    auto* base = dynamic_cast<ZezovMenuState*>(menu);
    return base ? base->flashMenu : nullptr;
}

BcState* ScreenTour::menuTakingInput(const char* name)
{
    BcState* menu = state(name);
    GsFlashMenu* panel = flashMenuOf(menu);
    const bool ready = menu && menu->stage() == BcState::kRunning && !menu->currentChild() &&
                       panel && panel->inputState() == GsFlashMenu::kAcceptingInput;
    return ready ? menu : nullptr;
}

BcState* ScreenTour::openMenu(const char* name)
{
    BcState* menu = nullptr;
    until([&] { return (menu = menuTakingInput(name)) != nullptr; });
    EXPECT_NE(menu, nullptr) << m_label << ": " << name
                             << " never took input; the screens: " << stateChain();
    return menu;
}

ConfirmState* ScreenTour::openQuestion(BcState* owner)
{
    ConfirmState* box = nullptr;
    until(
        [&]
        {
            box = owner ? dynamic_cast<ConfirmState*>(owner->currentChild()) : nullptr;
            return box && box->stage() == BcState::kRunning &&
                   box->choice == ConfirmState::kLeftChoice;
        });
    EXPECT_NE(box, nullptr) << m_label << ": no question over "
                            << (owner ? owner->name().c_str() : "a screen that is not there")
                            << "; the screens: " << stateChain();
    return box;
}

bool ScreenTour::highlight(const char* name, uint32_t option)
{
    for (int step = 0; step < 16; ++step)
    {
        BcState* menu = openMenu(name);
        GsFlashMenu* panel = flashMenuOf(menu);
        if (!panel)
            return false;
        if (panel->currentOption() == option)
            return true;
        press(kDown);
    }
    ADD_FAILURE() << m_label << ": " << name << " never highlighted option " << option;
    return false;
}

void ScreenTour::visit(const std::string& screen)
{
    const std::string name = screenName(screen);
    m_findings.visited(name);
    ScreenTextRules::check(recorder(), m_pictures, name, m_findings);
    checkPauseOverlays(screen);
    checkDescriptions(screen);
    checkWords(screen);
    checkScorePanel(screen);
}

void ScreenTour::visitScrolling(const std::string& screen)
{
    const std::string name = screenName(screen);
    m_findings.visited(name);
    ScreenTextRules::check(recorder(), m_pictures, name, m_findings, true);
    checkPauseOverlays(screen);
    checkWords(screen);
}

void ScreenTour::visitOptions(const char* name, const std::string& screen,
                              const std::vector<GsScreenRecorder::Rect>& rows)
{
    BcState* menu = openMenu(name);
    GsFlashMenu* panel = flashMenuOf(menu);
    if (!panel)
        return;
    const size_t count = panel->options().size();
    for (size_t option = 0; option < count; ++option)
    {
        BcState* open = openMenu(name);
        const std::string at = screen + ", option " + std::to_string(option + 1);
        visit(at);
        if (GsFlashMenu* flash = flashMenuOf(open))
            checkHighlight(open, flash->currentOption(), rows, at);
        press(kDown);
    }
    highlight(name, 0);
}

namespace
{

// The median brightness (0-255) of the frame shown last over a rectangle of the 640 x 480
// screen; -1 when nothing of it is shown.
double medianLuminance(const sys::HeadlessPresenter* shown, const GsScreenRecorder::Rect& r)
{
    if (!shown || shown->frame().empty())
        return -1.0;
    const float sx = static_cast<float>(shown->width()) / 640.0f;
    const float sy = static_cast<float>(shown->height()) / 480.0f;
    const auto x0 = static_cast<uint32_t>(std::max(0.0f, r.left * sx));
    const auto x1 = static_cast<uint32_t>(std::clamp(r.right * sx, 0.0f, static_cast<float>(shown->width())));
    const auto y0 = static_cast<uint32_t>(std::max(0.0f, r.top * sy));
    const auto y1 = static_cast<uint32_t>(std::clamp(r.bottom * sy, 0.0f, static_cast<float>(shown->height())));
    std::vector<double> levels;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = shown->pixel(x, y);
            levels.push_back(0.2126 * ((c >> 16) & 0xFF) + 0.7152 * ((c >> 8) & 0xFF) +
                             0.0722 * (c & 0xFF));
        }
    if (levels.empty())
        return -1.0;
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2),
                     levels.end());
    return levels[levels.size() / 2];
}

} // namespace

void ScreenTour::checkHighlight(BcState* menu, size_t option,
                                const std::vector<GsScreenRecorder::Rect>& rows,
                                const std::string& screen)
{
    std::vector<GsScreenRecorder::Rect> bands = rows;
    auto* base = dynamic_cast<ZezovMenuState*>(menu);
    if (bands.empty() && base)
    {
        // The option labels where the menu base prints them, as seen.
        const std::vector<ScreenTextRules::SeenText> texts =
            ScreenTextRules::seenTexts(recorder(), m_pictures);
        const int count = static_cast<int>(
            std::min<size_t>(base->itemTexts.size(), ZezovMenuState::kMaxLabels));
        for (int i = 0; i < count; ++i)
        {
            const ZezovMenuState::LabelPosition at = ZezovMenuState::labelPosition(count, i);
            const std::string label = base->itemTexts[static_cast<size_t>(i)].c_str();
            const ScreenTextRules::SeenText* found = nullptr;
            for (const ScreenTextRules::SeenText& text : texts)
                if (text.print->text == label && std::fabs(text.print->x - at.x) < 1.0f &&
                    std::fabs(text.print->y - at.y) < 1.0f)
                    found = &text;
            if (!found)
            {
                bands.clear();
                break;
            }
            constexpr float kGrow = 4.0f;
            bands.push_back({found->bounds.left - kGrow, found->bounds.top - kGrow,
                             found->bounds.right + kGrow, found->bounds.bottom + kGrow});
        }
    }
    if (bands.size() < 2 || option >= bands.size())
        return;
    std::vector<double> others;
    double marked = -1.0;
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const double level = medianLuminance(shown(), bands[i]);
        if (level < 0.0)
            return;
        if (i == option)
            marked = level;
        else
            others.push_back(level);
    }
    std::nth_element(others.begin(),
                     others.begin() + static_cast<std::ptrdiff_t>(others.size() / 2), others.end());
    const double median = others[others.size() / 2];
    if (std::fabs(marked - median) < kHighlightLevels)
    {
        char what[160];
        std::snprintf(what, sizeof what,
                      "the highlighted item %zu's row is %.0f bright, the other rows' median %.0f",
                      option + 1, marked, median);
        m_findings.add(ScreenFindings::kHighlightPlain, screenName(screen), what);
    }
}

void ScreenTour::checkPauseOverlays(const std::string& screen)
{
    const bool paused = state("GamePauseState") || state("PartyPauseMenuState") ||
                        state("PartyInstructionsMenuState");
    if (!paused)
        return;
    for (const GsScreenRecorder::Quad& quad : recorder().quads())
    {
        if (quad.alpha < 0.05f)
            continue;
        for (const char* overlay : {"Crosshair", "PowerMeter"})
            if (quad.owner.find(overlay) != std::string::npos ||
                quad.shader.find(overlay) != std::string::npos)
            {
                m_findings.add(ScreenFindings::kNoOverlayInPause, screenName(screen),
                               "\"" + quad.owner + "\" is drawn over the pause");
                break;
            }
    }
}

void ScreenTour::checkFonts()
{
    for (const char* path :
         {"scripts/fonts/ariel_12_bold_pc.font", "scripts/fonts/ariel_12_bold_save_pc.font",
          "scripts/fonts/ariel_10_bold.font", "scripts/fonts/player_title_font.font"})
    {
        const GsFont* font = GsFontManager::instance()->find(path);
        if (!font)
        {
            m_findings.add(ScreenFindings::kGlyphCells, m_label,
                           std::string(path) + " is not loaded");
            continue;
        }
        for (const std::string& fault : m_pictures.glyphsReadingOthers(*font))
            m_findings.add(ScreenFindings::kGlyphCells, m_label, fault);
    }
}

const sys::HeadlessPresenter* ScreenTour::shown() const
{
    return RcDevice::instance()->headlessPresenter();
}

GsScreenRecorder& ScreenTour::recorder() const
{
    return *GsScreenRecorder::instance();
}

namespace
{

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

} // namespace

void ScreenTour::checkDescriptions(const std::string& screen)
{
    const ScreenTextRules::Frame frame = ScreenTextRules::frameOf(recorder(), m_pictures);
    for (const GsScreenRecorder::Print& print : recorder().prints())
    {
        // The menu base prints each description, and the line under it, in the band's box.
        if (std::fabs(print.x - ZezovMenuState::kDescriptionX) > 0.5f ||
            std::fabs(print.width - ZezovMenuState::kDescriptionWidth) > 0.5f)
            continue;
        GsScreenRecorder::Rect inked;
        const int cover = ScreenTextRules::coveredBy(print, frame, m_pictures, inked);
        if (cover < 0)
            continue;
        std::string text;
        for (char c : print.text)
            text.push_back(c == '\n' ? '|' : c);
        char at[80];
        std::snprintf(at, sizeof at, " at (%.0f, %.0f)-(%.0f, %.0f)",
                      static_cast<double>(inked.left), static_cast<double>(inked.top),
                      static_cast<double>(inked.right), static_cast<double>(inked.bottom));
        m_findings.add(ScreenFindings::kDescriptionClear, screenName(screen),
                       "\"" + text + "\"" + at + " lies under " +
                           ScreenTextRules::describeQuad(frame, static_cast<size_t>(cover)));
    }
}

void ScreenTour::checkWords(const std::string& screen)
{
    const int32_t language = StringTableManager::instance()->language();
    const auto judge = [&](const std::string& what, const std::string& text)
    {
        for (const std::string& word : m_words.untranslated(language, text))
            m_findings.add(ScreenFindings::kWordsTranslated, screenName(screen),
                           "\"" + word + "\" of " + what + " is English");
    };
    const ScreenTextRules::Frame frame = ScreenTextRules::frameOf(recorder(), m_pictures);
    for (const ScreenTextRules::SeenText& text :
         ScreenTextRules::seenTexts(recorder(), frame, m_pictures))
        judge(ScreenTextRules::describe(text), text.print->text);
    // The pictures seen that carry lettering: drawn, and not under an opaque quad drawn later.
    static const std::vector<content::ContentPictures::Lettering> lettered =
        content::ContentPictures::letterings();
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        const GsScreenRecorder::Quad& quad = frame.quads[i];
        const GsScreenRecorder::Rect& solid = frame.solid[i];
        if (quad.kind != GsScreenRecorder::QuadKind::sprite || quad.alpha < 0.1f ||
            solid.right <= solid.left)
            continue;
        bool covered = false;
        for (size_t over = 0; over < frame.quads.size() && !covered; ++over)
        {
            const GsScreenRecorder::Rect& cover = frame.solid[over];
            covered = frame.quads[over].alpha >= 0.5f && frame.at[over].after(frame.at[i]) &&
                      cover.left <= solid.left && cover.right >= solid.right &&
                      cover.top <= solid.top && cover.bottom >= solid.bottom;
        }
        if (covered)
            continue;
        for (const content::ContentPictures::Lettering& picture : lettered)
            if (sameName(quad.owner, picture.shader) || sameName(quad.shader, picture.shader))
                judge("the picture \"" + picture.shader + "\"", picture.text);
    }
    for (const std::string& problem : m_words.takeProblems())
        m_findings.add(ScreenFindings::kWordsTranslated, m_label, problem);
}

void ScreenTour::checkScorePanel(const std::string& screen)
{
    auto* match = dynamic_cast<ZezovGameState*>(state("ZezovGameState"));
    const ZezovTopState* top = ZezovTopState::game();
    if (!match || !top || !match->hud.scorePanelShowing())
        return;
    // The heading row (the round's name, the sets, legs and checkout headings) and each
    // player's row (name, sets, legs, remaining score, and the checkout suggestion centred).
    struct Place
    {
        float x, y;
        bool centred;
    };
    static constexpr Place kPlaces[] = {
        {335, 387, false}, {469, 387, false}, {522, 387, false}, {210, 387, false},
        {335, 411, false}, {480, 411, false}, {529, 411, false}, {578, 411, false},
        {255, 411, true},  {335, 435, false}, {480, 435, false}, {529, 435, false},
        {578, 435, false}, {255, 435, true},
    };
    constexpr float kRowYs[2] = {411.0f, 435.0f};
    bool named[2] = {false, false};
    const auto at = [](float x, float y)
    {
        return "(" + std::to_string(static_cast<int>(std::lround(x))) + ", " +
               std::to_string(static_cast<int>(std::lround(y))) + ")";
    };
    for (const GsScreenRecorder::Print& print : recorder().prints())
    {
        // The score panel's band; the statistics print in boxes of their own.
        if (print.width > 0.0f || print.height > 0.0f || print.y < 375.0f || print.y > 460.0f ||
            print.text.empty())
            continue;
        const std::string what = "\"" + print.text + "\" printed at " + at(print.x, print.y);
        const bool centred = (print.flags & GsFontPrintState::kCentre) != 0;
        const Place* place = nullptr;
        for (const Place& p : kPlaces)
            if (std::fabs(print.x - p.x) < 0.5f && std::fabs(print.y - p.y) < 0.5f &&
                p.centred == centred)
                place = &p;
        if (!place)
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           what + (centred ? ", centred," : "") + " is at none of its places");
        if (print.font != top->menuFont)
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           what + " is not in the menu font");
        for (int row = 0; row < 2; ++row)
            named[row] = named[row] || (place && place->x == 335.0f && place->y == kRowYs[row]);
    }
    for (int row = 0; row < 2; ++row)
        if (!named[row])
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           "no name printed at " + at(335.0f, kRowYs[row]));
}
