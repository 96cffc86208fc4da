#include "tests/tools/content/ScreenTour.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/ZezovMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "render/RcDevice.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFontManager.h"
#include "scene/GsScreenRecorder.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/support/GameProgram.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/ScreenTextRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

ScreenTour::ScreenTour(ScreenFindings& findings) : m_findings(findings), m_cwd(m_data.path())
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
}

void ScreenTour::visitScrolling(const std::string& screen)
{
    const std::string name = screenName(screen);
    m_findings.visited(name);
    ScreenTextRules::check(recorder(), m_pictures, name, m_findings, true);
    checkPauseOverlays(screen);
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
