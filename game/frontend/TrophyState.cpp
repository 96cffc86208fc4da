/*
 * Shows the career trophies by swapping two textures in a shared panel movie and steering a light
 * rig movie through labelled clips. run only moves trophyIndex and sets changeRequested;
 * updateClips does the turn over several calls, first playing the old trophy out, then, once the
 * panel has stopped, bringing the new one in. The panel belongs to the top state, so its own
 * textures are kept referenced and restorePanel puts them back in leaveStep or, failing that, in
 * the destructor. Leaving waits for the flash menu and the three movies to stop.
 */
#include "game/frontend/TrophyState.h"

#include "base/BcLog.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "scene/GsBitmap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"

namespace
{

// The top state's movies, by their place in its panels.
constexpr int kScreenPanel = 13;   // "TROPHY_SCREEN_main"
constexpr int kLightRigPanel = 14; // "TROPHY_LIGHTRIG"
constexpr int kTrophyPanel = 15;   // "TROPHY_inout"

bool above(const BcPooledString& action)
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

RcShader* currentShaderOf(const GsBitmap* bitmap)
{
    return bitmap ? bitmap->currentShader() : nullptr;
}

// The movie's texture `index`, or null.
RcShader* textureOf(const GsFlashMovie* movie, uint32_t index)
{
    const RcShaderGroup* group = movie ? movie->shaderGroup() : nullptr;
    return group && index < group->shaderCount() ? group->shaderAt(index) : nullptr;
}

// Drops the loop set up by playLabels, so that the movie can run on to its end; updateClips and
// leaveStep both wait for its playing flag to clear.
void stopLoop(GsFlashMovie* movie)
{
    movie->labelMode = 0;
    movie->playFromReached = 0;
}

} // namespace

TrophyState::TrophyState()
{
    setName("TrophyState");
}

TrophyState::~TrophyState()
{
    // Before the releases: the panel must have its own textures back while the references taken in
    // onFirstUpdate still hold them.
    restorePanel();
    if (m_ownTexturesHeld)
    {
        trophyShaders[0]->release();
        panelTexture1->release();
    }
}

int32_t TrophyState::careerFlag(int32_t index)
{
    ZezovTopState* top = ZezovTopState::game();
    return top && top->career.flag(index) ? 1 : 0;
}

void TrophyState::onFirstUpdate()
{
    ZezovTopState* top = ZezovTopState::game();
    if (top)
    {
        flashMenu = top->flashMenus[ZezovTopState::kMenu1].get();
        screenMovie = top->panels[kScreenPanel].get();
        lightRig = top->panels[kLightRigPanel].get();
        trophyPanel = top->panels[kTrophyPanel].get();
    }
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("menuup");
    downAction = actions->intern("menudown");

    // Read before any swap, while the group still holds the panel's own pair; these two are what
    // restorePanel writes back.
    trophyShaders[0] = textureOf(trophyPanel, kPictureTexture);
    panelTexture1 = textureOf(trophyPanel, kBadgeTexture);
    if (trophyShaders[0] && panelTexture1)
    {
        // Held while they may be out of the panel's group.
        trophyShaders[0]->addRef();
        panelTexture1->addRef();
        m_ownTexturesHeld = true;
    }
    else if (trophyPanel)
        logError("TrophyState: the panel %s has fewer than two textures; its trophies are not shown\n",
                 trophyPanel->name().c_str());
    // Trophy i goes to slot 1 + i when won and 11 + i when locked, so trophy 3 uses slots 4 and
    // 14. A missing bitmap leaves a null, which setPanelTextures skips.
    for (int32_t i = 0; i < kTrophyCount; ++i)
    {
        trophyShaders[static_cast<size_t>(1 + i)] =
            top ? currentShaderOf(top->trophyBitmaps[static_cast<size_t>(i)]) : nullptr;
        trophyShaders[static_cast<size_t>(1 + kTrophyCount + i)] =
            top ? currentShaderOf(top->lockedTrophyBitmaps[static_cast<size_t>(i)]) : nullptr;
    }
    unlockedShader = top ? currentShaderOf(top->unlockedBitmap) : nullptr;

    if (screenMovie)
    {
        screenMovie->playLabels("stop", "stop_loop");
        screenMovie->startPlaying();
    }
    // Needed before updateClips, which picks the pictures and lights by this flag.
    unlocked = careerFlag(trophyIndex);
    // The rig is started before the first trophy comes in, so that the jump to the trophy's
    // "in" lights is not undone by the start.
    if (lightRig)
        lightRig->startPlaying();
    // changeRequested starts at 1, so this call brings in trophy 0 without any key press, unless
    // the panel is still playing.
    updateClips();
}

int32_t TrophyState::enter()
{
    // Tries again if the panel was still playing at the first update; with no request pending it
    // does nothing.
    updateClips();
    const auto active = [](const GsFlashMovie* movie) { return movie && movie->playing; };
    return active(screenMovie) && active(lightRig) && active(trophyPanel) ? 1 : 0;
}

void TrophyState::setupTexts()
{
    const StringTable* menu = StringTableManager::instance()->findOrLoad("Menu");
    const StringTable* game = StringTableManager::instance()->findOrLoad("ZezovGame");
    title = menu->get(kTitleItem);
    itemTexts.clear();
    itemTexts.emplace_back(game->get(kBackItem));
    descriptions.clear();
    descriptions.emplace_back(game->get(kBackDescriptionItem));
    // Moves the description from y 375 to 400, and the extra line with it from 420 to 445.
    descriptionOffset = kDescriptionOffset;
    showExtraLine = 1;
}

int32_t TrophyState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    if ((flags & GsFlashMenu::kSelect) && flashMenu->currentOption() == 0)
    {
        // Under the front end, back where it came from.
        if (FrontEndState* frontEndState = frontEnd())
            frontEndState->previousMenu();
        return 1;
    }
    // Only the first press of a turn moves the index. Up from 9 gives (9 + 1) % 10 = 0. With up
    // and down held together, up sets changeRequested first and down no longer counts.
    if (above(upAction))
    {
        if (!changeRequested)
            trophyIndex = (trophyIndex + 1) % kTrophyCount;
        changeRequested = 1;
    }
    if (above(downAction))
    {
        // Adding kTrophyCount keeps the left side of % from going negative: from 0 this gives 9 %
        // 10 = 9.
        if (!changeRequested)
            trophyIndex = (trophyIndex + kTrophyCount - 1) % kTrophyCount;
        changeRequested = 1;
    }
    updateClips();
    return 0;
}

void TrophyState::setPanelTextures(RcShader* picture, RcShader* badge)
{
    // Without references to the panel's own textures nothing is swapped, as there would be nothing
    // to put back.
    RcShaderGroup* group = trophyPanel ? trophyPanel->shaderGroup() : nullptr;
    if (!group || !m_ownTexturesHeld)
        return;
    // A bitmap that did not load leaves that texture as it was.
    if (picture)
        group->replaceEntry(kPictureTexture, picture);
    if (badge)
        group->replaceEntry(kBadgeTexture, badge);
    m_panelChanged = true;
}

void TrophyState::restorePanel()
{
    // May be called twice, from leaveStep and then the destructor; the cleared flag turns the
    // second call into a no-op.
    if (!m_panelChanged)
        return;
    m_panelChanged = false;
    RcShaderGroup* group = trophyPanel ? trophyPanel->shaderGroup() : nullptr;
    if (!group)
        return;
    group->replaceEntry(kPictureTexture, trophyShaders[0]);
    group->replaceEntry(kBadgeTexture, panelTexture1);
}

void TrophyState::updateClips()
{
    // The request stays set until the new trophy is in, so repeated calls carry the turn on from
    // wherever it stands.
    if (!changeRequested || !trophyPanel || !lightRig)
        return;
    if (trophyShown)
    {
        // The shown trophy plays out.
        stopLoop(trophyPanel);
        trophyShown = 0;
        if (unlocked)
            lightRig->playLabels("unlocked_out", "unlocked_loop");
        else
            lightRig->playLabels("locked_out", "locked_loop");
        // Read only after the lights-out clip is chosen, because that choice needs the outgoing
        // trophy's flag. From here on it describes the incoming one.
        unlocked = careerFlag(trophyIndex);
    }
    // While the old trophy plays out, its textures must stay on the panel; a later call passes
    // this point once the panel has stopped.
    if (trophyShown || trophyPanel->playing)
        return;

    trophyPanel->setFrame(0);
    trophyPanel->playLabels("stop", "stop_loop");
    trophyPanel->startPlaying();
    const char* in = "locked_in";
    if (unlocked)
    {
        setPanelTextures(trophyShaders[static_cast<size_t>(1 + trophyIndex)], unlockedShader);
        in = "unlocked_in";
        lightRig->playLabels("unlocked_on", "unlocked_on_loop");
    }
    else
    {
        setPanelTextures(trophyShaders[static_cast<size_t>(1 + kTrophyCount + trophyIndex)],
                         panelTexture1);
        lightRig->playLabels("locked_on", "locked_on_loop");
    }
    // The jump comes after playLabels has named the "on" clip, so the lights start from their "in"
    // label. If the label is not found, no jump is made.
    if (const GsFlashLabel* label = lightRig->findLabel(in))
        lightRig->setFrame(label->time);
    unlocked = careerFlag(trophyIndex);
    trophyShown = 1;
    // Only now does run accept another turn; a key still held then starts the next one.
    changeRequested = 0;
}

void TrophyState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (screenMovie)
        stopLoop(screenMovie);
    // These two are reset as well as freed from their loops, while the screen movie above is left
    // to play out.
    for (GsFlashMovie* movie : {lightRig, trophyPanel})
        if (movie)
        {
            movie->labelMode = 0;
            movie->resetPlayback();
        }
}

int32_t TrophyState::leaveStep()
{
    if (!flashMenuClosed())
        return 0;
    for (const GsFlashMovie* movie : {static_cast<const GsFlashMovie*>(screenMovie),
                                      static_cast<const GsFlashMovie*>(lightRig),
                                      static_cast<const GsFlashMovie*>(trophyPanel)})
        if (movie && movie->playing)
            return 0;
    // Last, after the panel has stopped, so that the picture does not change back while it is
    // still playing.
    restorePanel();
    return 1;
}
