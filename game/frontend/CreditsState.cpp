/*
 * Scrolls a fixed list of text lines up the screen behind an ordinary one-item menu. onFirstUpdate
 * measures each line once and stores its distance from the top of the list; render then only
 * subtracts the running scroll from those distances and prints the lines that fall in the window.
 * The measuring and the printing both use creditsPrintState, so the spacing matches what is drawn.
 * The fonts hold a pointer to this state's m_printState meanwhile, which is why both methods put
 * another one back before they return.
 */
#include "game/frontend/CreditsState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

namespace
{

// The lines' clip: the whole width, y 96 to 364.
constexpr float kClipX = 0.0f;
// The clip lies inside the print window, 26 units below its top and 24 above its bottom, so lines
// slide in and out at the edges instead of appearing whole.
constexpr float kClipY = 96.0f;
constexpr float kClipWidth = 640.0f;
constexpr float kClipHeight = 268.0f;
// Lines after which a gap follows, besides the even ones up to 42.
constexpr int32_t kLastEvenGap = 42;
constexpr int32_t kOtherGaps[] = {45, 47, 50, 69};

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

} // namespace

CreditsState::CreditsState()
{
    setName("CreditsState");
}

CreditsState::~CreditsState() = default;

float CreditsState::gapAfter(int32_t item)
{
    if (item >= 0 && item <= kLastEvenGap && item % 2 == 0)
        return kGap;
    for (int32_t other : kOtherGaps)
        if (item == other)
            return kGap;
    return 0.0f;
}

GsFontPrintState CreditsState::creditsPrintState(const GsFontPrintState& menuState)
{
    // Starts from a copy, so any setting not replaced below stays as the menu has it.
    GsFontPrintState state = menuState;
    state.flags = GsFontPrintState::kCentre;
    state.setShadow(3);
    state.setColour(RcColour(1.0f, 1.0f, 1.0f, 1.0f));
    state.clipEnabled = 1;
    state.clipX = kClipX;
    state.clipY = kClipY;
    state.clipWidth = kClipWidth;
    state.clipHeight = kClipHeight;
    return state;
}

void CreditsState::onFirstUpdate()
{
    creditsTable = StringTableManager::instance()->findOrLoad("Credits");
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (top)
        m_printState = creditsPrintState(top->menuPrintState);
    GsFontPrintState* previous = font ? &font->printState() : nullptr;
    if (font)
        font->setPrintState(&m_printState);
    float y = 0.0f;
    for (int32_t i = 0; i < kLineCount; ++i)
    {
        Line& line = lines[static_cast<size_t>(i)];
        line = {i, gapAfter(i), 0.0f, y};
        const float height =
            font && creditsTable ? font->textHeight(kLineWidth, "%s", creditsTable->get(static_cast<uint32_t>(i)))
                                 : 0.0f;
        // Each line starts below the height and gap of the one before. If every line measured 30,
        // the first four would start at 0, 50, 80 and 130.
        y += height + line.gapAfter;
    }
    if (font)
        font->setPrintState(previous);

    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kCreditsMenu);
    else if (top)
        flashMenu = top->flashMenus[ZezovTopState::kMenu1].get();
}

void CreditsState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    itemTexts.clear();
    itemTexts.emplace_back(table->get(kBackItem));
    descriptions.clear();
    descriptions.emplace_back(table->get(kBackDescriptionItem));
    showExtraLine = 1;
}

int32_t CreditsState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    if (flags & GsFlashMenu::kSelect)
    {
        FrontEndState* frontEndState = frontEnd();
        // Any select ends the menu, but only option 0 names the main menu as the next one.
        if (frontEndState && flashMenu->currentOption() == 0)
            frontEndState->setNextMenu(FrontEndState::kMainMenu);
        return 1;
    }
    // Cancel does not leave the credits.
    return 0;
}

void CreditsState::render()
{
    ZezovMenuState::render();
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!top || !font || !creditsTable)
        return;
    m_printState = creditsPrintState(top->menuPrintState);
    font->setPrintState(&m_printState);
    if (top->smallFont)
        top->smallFont->setPrintState(&m_printState);

    for (const Line& line : lines)
    {
        // With scroll 0 the first line stands at 388, just outside the window. It moves up as
        // scroll grows and stops printing at 70, after 318 units or about ten seconds.
        const float y = kWindowBottom - scroll + line.y;
        if (inWindow(y))
            font->printText(line.x, y, kLineWidth, kLineHeight, kTextDepth,
                            creditsTable->get(static_cast<uint32_t>(line.item)));
    }
    // Once the last line has passed the top the list comes again from the bottom.
    if (kWindowBottom - scroll + lines.back().y < kWindowTop)
        scroll = 0.0f;
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 1/60
    // second adds about 0.53 units.
    scroll += BcFrameClock::instance()->deltaSeconds() * kScrollSpeed;

    // The menu print state goes back, so that later text prints as before.
    font->setPrintState(&top->menuPrintState);
    if (top->smallFont)
        top->smallFont->setPrintState(&top->menuPrintState);
}
