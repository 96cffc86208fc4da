/*
 * Tells the player how the tournament ended and waits for the single option to be selected. The
 * first update borrows the menu and opens the panel, enter starts the movie after a win, and run
 * then polls the menu. Leaving lasts until both the menu and the movie are done. The statistics
 * are read from the top state's profiles at every draw, so those must still hold the last match's
 * numbers.
 */
#include "game/match/TournamentWinLoseState.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr float kDepth = 0.1f;
constexpr float kDescriptionOffset = 25.0f;

} // namespace

TournamentWinLoseState::TournamentWinLoseState(Tournament* shown) : TournamentScreenState(shown)
{
    setName("TournamentWinLoseState");
}

TournamentWinLoseState::~TournamentWinLoseState() = default;

void TournamentWinLoseState::onFirstUpdate()
{
    if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu1].get();
    openPanel("TOURNAMENT_RESULTS_main");
    texts = StringTableManager::instance()->findOrLoad("Menu");
}

int32_t TournamentWinLoseState::enter()
{
    // A lost tournament shows its results without the movie.
    if (infoMovie && record && record->current().result == TournamentRound::kWon)
        infoMovie->startPlaying();
    return 1;
}

void TournamentWinLoseState::setupTexts()
{
    const StringTable* game = StringTableManager::instance()->findOrLoad("ZezovGame");
    const bool lost = record && record->current().result == TournamentRound::kLost;
    // A won tournament puts its name between items 0 and 1, a lost one between items 2 and 3. With
    // no record, the won wording is used around an empty name.
    title.format("%s %s %s", game->get(lost ? kLostBeforeItem : kWonBeforeItem),
                 record ? record->name().c_str() : "",
                 game->get(lost ? kLostAfterItem : kWonAfterItem));
    itemTexts.assign(1, BcString(game->get(kOptionItem)));
    descriptions.assign(1, BcString(game->get(kOptionDescriptionItem)));
    showExtraLine = 1;
    extraLine.clear();
    descriptionOffset = kDescriptionOffset;
}

int32_t TournamentWinLoseState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    return (flags & GsFlashMenu::kSelect) && flashMenu->currentOption() == 0 ? 1 : 0;
}

int32_t TournamentWinLoseState::leaveStep()
{
    // A missing movie counts as ended, so it cannot hold up leaving.
    return flashMenuClosed() && !(infoMovie && infoMovie->playing) ? 1 : 0;
}

void TournamentWinLoseState::render()
{
    ZezovMenuState::render();
    drawResults();
}

void TournamentWinLoseState::drawResults()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->menuFont || !record)
        return;
    GsFont& font = *top->menuFont;
    // Falls back to a lookup if drawing happens before the first update has stored the table.
    const StringTable* table = texts ? texts : StringTableManager::instance()->findOrLoad("Menu");
    // The round screen's print state.
    GsFontPrintState* previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f});

    font.printAt(48.0f, 104.0f, kDepth, "%s:", record->current().name.c_str());
    float y = kFirstPlayerY;
    for (const auto& profile : top->profiles)
    {
        if (profile)
        {
            const PlayerProfile& p = *profile;
            font.printAt(48.0f, y, kDepth, "%s", p.secondName().c_str());
            // The six labels are consecutive items, 173 to 178, taken left then right on each
            // line, so the table's order must match these calls.
            font.printAt(96.0f, y + 24.0f, kDepth, "%s: %u", table->get(kScoreItem), p.matchScore());
            font.printAt(308.0f, y + 24.0f, kDepth, "%s: %u", table->get(kScoreItem + 1),
                         p.visits100To139());
            font.printAt(96.0f, y + 48.0f, kDepth, "%s: %.2f", table->get(kScoreItem + 2),
                         static_cast<double>(p.averagePerDart()));
            font.printAt(308.0f, y + 48.0f, kDepth, "%s: %u", table->get(kScoreItem + 3),
                         p.visits140To179());
            font.printAt(96.0f, y + 72.0f, kDepth, "%s: %.2f", table->get(kScoreItem + 4),
                         static_cast<double>(p.averagePerVisit()));
            font.printAt(308.0f, y + 72.0f, kDepth, "%s:  %u", table->get(kScoreItem + 5),
                         p.visits180());
        }
        // Advances even for a missing profile, so the second player stays at y 272 (152 + 120)
        // whether or not the first was drawn.
        y += kPlayerStep;
    }
    // The font is the top state's, so its earlier print state has to be put back for whoever
    // prints next.
    font.setPrintState(previous);
}
