/*
 * Runs the player editor, turning the flash menu's flags into changes to the edited model, the
 * throwing style and the walk-on music. Face, shirt and music stay in the models and in
 * musicChoice until applyAppearance writes them to the profiles, while the throwing style goes
 * into the profile at once. Two statics that outlive a single editor track the music preview.
 * onFirstUpdate notes the camera point the view came from, and leaveStep goes back to it and to
 * the front-end theme.
 */
#include "game/frontend/PlayerMenuState.h"

#include "game/frontend/EditorModel.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "objects/StaticCamera.h"
#include "scene/GsFlashMenu.h"
#include "world/GsObjectRegistry.h"

#include <utility>

namespace
{

constexpr int32_t kSmooth = 1;
constexpr int32_t kInstant = 0;

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

PlayerProfile* profileAt(int32_t index)
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || index < 0 || index >= static_cast<int32_t>(top->profiles.size()))
        return nullptr;
    return top->profiles[static_cast<size_t>(index)].get();
}

} // namespace

const char* const PlayerMenuState::kCameraPoint = "PlayerEditMain@z1";
int32_t PlayerMenuState::s_previewPlaying = 0;
// 999 lies outside the choices 0 to 3, so no choice is mistaken for a track already previewed.
int32_t PlayerMenuState::s_previewTrack = PlayerMenuState::kNoPreview;

PlayerMenuState::PlayerMenuState()
    : PlayerMenuState([](int32_t track) { MusicPlayer::instance()->play(track); })
{
}

PlayerMenuState::PlayerMenuState(MusicOutput music) : m_music(std::move(music))
{
    setName("PlayerMenuState");
}

PlayerMenuState::~PlayerMenuState() = default;

void PlayerMenuState::resetMusicPreview()
{
    s_previewPlaying = 0;
    s_previewTrack = kNoPreview;
}

void PlayerMenuState::play(int32_t track)
{
    // Calling an empty std::function throws, so an editor given no output stays silent instead.
    if (m_music)
        m_music(track);
}

EditorModel* PlayerMenuState::editedModel() const
{
    return editedPlayer >= 0 && editedPlayer < static_cast<int32_t>(models.size())
               ? models[static_cast<size_t>(editedPlayer)]
               : nullptr;
}

void PlayerMenuState::onFirstUpdate()
{
    FrontEndState* frontEndState = frontEnd();
    if (frontEndState)
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kPlayerEditMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu6].get();
    // Has to be set before editedModel is asked below, which uses it as the index into models.
    // Without a front end the models are not filled in here, so a fresh editor has no figure to
    // show.
    editedPlayer = 0;
    if (frontEndState)
        models = frontEndState->editorModels;
    if (EditorModel* model = editedModel())
        model->show();
    StaticCamera* camera = StaticCamera::instance();
    // Where the front end looked from, to look from there again once the editor has gone.
    const GsCameraPoint* before = camera->currentPoint();
    // Only the name is kept, and leaveStep looks the point up again, so no pointer has to stay
    // valid while the editor is open. It is read before clearActivePoint lets go of the current
    // point.
    m_returnPoint = before ? before->name : BcPooledString();
    camera->clearActivePoint();
    camera->setPointActive(GsObjectRegistry::instance()->objectName(BcString(kCameraPoint)), 1, 0);
    camera->changeMode = kSmooth;
    musicChoice = 0;
}

void PlayerMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    itemTexts.clear();
    const PlayerProfile* profile = profileAt(editedPlayer);
    // The rows have to follow the Option enum, which run compares and indexes with: the name is
    // row 0, pushed even when there is no profile, and the five option items fill rows 1 to 5.
    itemTexts.push_back(profile ? profile->name().upperCased() : BcString());
    for (uint32_t item : kOptionItems)
        itemTexts.emplace_back(table->get(item));
    // The throwing style row names the style in force, also when the editor opens again (back
    // from the name entry, or for a profile set to "Pro Aim" before).
    itemTexts[kControlOption] = table->get(controlItem(profile ? profile->optionWord2() : 0));
    descriptions.clear();
    for (uint32_t item : kDescriptionItems)
        descriptions.emplace_back(table->get(item));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

uint32_t PlayerMenuState::controlItem(int32_t control)
{
    return control == 1 ? kProAimItem : kPowerMeterItem;
}

void PlayerMenuState::applyAppearance()
{
    for (int32_t i = 0; i < static_cast<int32_t>(models.size()); ++i)
    {
        PlayerProfile* profile = profileAt(i);
        if (!profile)
            continue;
        // A missing model counts as codes 0, 0, 0. Codes are stored from 0 but named from 1, so 0,
        // 2 and 1 give "Human_1_3_2". The single musicChoice goes into the profile of either
        // player.
        const EditorModel* model = models[static_cast<size_t>(i)];
        const int32_t first = model ? model->firstCodeIndex : 0;
        const int32_t second = model ? model->secondCodeIndex : 0;
        const int32_t third = model ? model->thirdCodeIndex : 0;
        profile->setShaderName(BcString().format("Human_%d_%d_%d", first + 1, second + 1, third + 1));
        profile->setOptionWord1(musicChoice);
    }
}

int32_t PlayerMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    const uint32_t option = flashMenu ? flashMenu->currentOption() : kNameOption;

    // The music option previews the chosen track while it is highlighted.
    if (option == kMusicOption && (musicChoice != s_previewTrack || s_previewPlaying == 0))
    {
        play(musicChoice + 1);
        s_previewPlaying = 1;
        s_previewTrack = musicChoice;
    }

    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        if (option == kNameOption)
        {
            // Leaving for the name entry stores the looks and the music first, since musicChoice
            // goes back to 0 when an editor opens.
            applyAppearance();
            if (frontEndState)
                frontEndState->setNextMenu(FrontEndState::kNameEntryMenu);
            return 1;
        }
        if (option == kControlOption)
        {
            if (PlayerProfile* profile = profileAt(editedPlayer))
            {
                // Anything but 0 turns into 0, so this writes only 0 or 1. The row's text is
                // replaced along with it, because setupTexts is not run from here.
                const int32_t control = profile->optionWord2() == 0 ? 1 : 0;
                profile->setOptionWord2(control);
                if (itemTexts.size() > kControlOption)
                    itemTexts[kControlOption] = menuTable(frontEndState)->get(controlItem(control));
            }
        }
        else if (option == kDoneOption)
        {
            applyAppearance();
            ZezovTopState* top = ZezovTopState::game();
            const bool tournament = top && top->gameType == ZezovTopState::kTournamentGame;
            if (frontEndState)
                frontEndState->setNextMenu(tournament ? FrontEndState::kTournamentMenu
                                                      : FrontEndState::kStartCareer);
            return 1;
        }
    }

    // Clearing the flag makes the return to the theme happen once; moving on between other rows
    // does not start it again.
    if (option != kMusicOption && s_previewPlaying == 1)
    {
        play(kFrontEndMusic);
        s_previewPlaying = 0;
    }

    EditorModel* model = editedModel();
    if (flags & GsFlashMenu::kLeft)
    {
        // The face is the model's second code and the shirt its third, and both stop at 0. Music
        // has no end to stop at: left counts up, and choice 3 becomes (3 + 1) % 4 = 0.
        if (option == kFaceOption && model)
            model->setSecondCodeIndex(model->secondCodeIndex > 0 ? model->secondCodeIndex - 1 : 0);
        else if (option == kShirtOption && model)
            model->setThirdCodeIndex(model->thirdCodeIndex > 0 ? model->thirdCodeIndex - 1 : 0);
        else if (option == kMusicOption)
            musicChoice = (musicChoice + 1) % kMusicChoices;
        if ((option == kFaceOption || option == kShirtOption) && model)
            model->applyShader();
    }
    if (flags & GsFlashMenu::kRight)
    {
        // Face and shirt stop at the last code. Music counts down here, and adding kMusicChoices -
        // 1 instead of subtracting 1 keeps the remainder from going negative: choice 0 becomes (0
        // + 3) % 4 = 3.
        const int32_t last = EditorModel::kCodeCount - 1;
        if (option == kFaceOption && model)
            model->setSecondCodeIndex(model->secondCodeIndex < last ? model->secondCodeIndex + 1
                                                                    : last);
        else if (option == kShirtOption && model)
            model->setThirdCodeIndex(model->thirdCodeIndex < last ? model->thirdCodeIndex + 1
                                                                  : last);
        else if (option == kMusicOption)
            musicChoice = (musicChoice + kMusicChoices - 1) % kMusicChoices;
        if ((option == kFaceOption || option == kShirtOption) && model)
            model->applyShader();
    }

    // Cancel does not call applyAppearance, so face, shirt and music are not written to the
    // profiles, but a throwing style switched before stays switched.
    if (flags & GsFlashMenu::kCancel)
    {
        if (frontEndState)
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

int32_t PlayerMenuState::leaveStep()
{
    // Returning 0 holds back the clean-up below, so the figures and the camera stay as they are
    // until the panel has closed.
    if (!flashMenuClosed())
        return 0;
    for (EditorModel* model : models)
        if (model)
            model->freeItemList();
    StaticCamera* camera = StaticCamera::instance();
    camera->clearActivePoint();
    // Takes back the smooth mode set in onFirstUpdate, before the old point is shown again.
    camera->changeMode = kInstant;
    // Clearing the edit point leaves the view on the editor's lit stage (nothing in the front
    // end moves the view by itself): the menus that follow would show it behind their texts.
    if (GsCameraPoint* front = m_returnPoint.isEmpty() ? nullptr : camera->findPoint(m_returnPoint))
        camera->showPoint(*front);
    play(kFrontEndMusic);
    // The theme plays again: a preview the next editor starts is a change.
    s_previewPlaying = 0;
    return 1;
}
