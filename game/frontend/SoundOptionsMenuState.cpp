/*
 * Runs five volume sliders over the sound device, keeping an exact copy of the opening volumes
 * beside the whole levels shown on screen. The first update reads each volume, derives its level
 * and starts the slider's indicator movie towards that level. After that, left and right change
 * the level, the device's volume and the movie together, and the screen ends either by writing the
 * levels back as volumes or by restoring the copy. On leaving, the indicators are released first,
 * and the panel's own closing is waited for once they have stopped.
 */
#include "game/frontend/SoundOptionsMenuState.h"

#include "base/BcLog.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/OptionsMenuHost.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "sound/SndDevice.h"

#include <algorithm>

namespace
{

constexpr const char* kCategories[SoundOptionsMenuState::kSliderCount] = {
    "music", "commentator", "announcer", "crowd", "sfx",
};
constexpr uint32_t kDescriptionItems[SoundOptionsMenuState::kSliderCount] = {185, 186, 187, 188,
                                                                            189};
// The crowd's description has a second line.
constexpr int kTwoLineDescription = 3;
constexpr uint32_t kSecondLineItem = 79;
constexpr uint32_t kExtraLineItem = 183;

float levelVolume(int32_t level)
{
    return static_cast<float>(level) * 0.1f;
}

} // namespace

const char* SoundOptionsMenuState::category(int slider)
{
    return slider >= 0 && slider < kSliderCount ? kCategories[slider] : "";
}

int32_t SoundOptionsMenuState::levelOf(float volume)
{
    // The added 0.1 keeps a product that lands a hair below a whole number from truncating one
    // level too low: a volume of 0.7 gives about 7.1 and so level 7.
    const float scaled = volume * 10.0f + 0.1f;
    // Volumes outside 0..1 (or not numbers) still open on a level the slider has.
    if (!(scaled > 0.0f))
        return 0;
    // Compared before the cast, because converting a float too large for int32_t is undefined. A
    // volume of 1.0 gives about 10.1 and is held to 10 here.
    if (scaled >= static_cast<float>(kMaxLevel))
        return kMaxLevel;
    return static_cast<int32_t>(scaled);
}

BcString SoundOptionsMenuState::levelLabel(int32_t level)
{
    return BcString().format("ind_%d", static_cast<int>(level));
}

SoundOptionsMenuState::SoundOptionsMenuState(int32_t openedFromFrontEnd)
    : OptionsPageMenuState(openedFromFrontEnd)
{
    setName("SoundOptionsMenuState");
}

SoundOptionsMenuState::~SoundOptionsMenuState() = default;

// Rewinds to frame 0 before naming the label, so a level that went down is also reached by playing
// forward. The new value must be in levels before the call.
void SoundOptionsMenuState::showLevel(int slider)
{
    GsFlashMovie* indicator = indicators[static_cast<std::size_t>(slider)];
    if (!indicator)
        return;
    indicator->startPlaying();
    indicator->held = 0;
    indicator->setFrame(0);
    indicator->gotoLabel(levelLabel(levels[static_cast<std::size_t>(slider)]));
}

void SoundOptionsMenuState::onFirstUpdate()
{
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("QuickGameUp");
    downAction = actions->intern("QuickGameDown");
    leftAction = actions->intern("QuickGameLeft");
    rightAction = actions->intern("QuickGameRight");
    // Without a top state all five pointers are null; the code that uses them tests for that, and
    // the volumes can still be changed.
    ZezovTopState* top = ZezovTopState::game();
    for (int i = 0; i < kSliderCount; ++i)
        indicators[static_cast<std::size_t>(i)] =
            top ? top->panels[static_cast<std::size_t>(kFirstIndicatorPanel + i)].get() : nullptr;
    confirmAnswer = 0;

    SndDevice* device = SndDevice::instance();
    for (int i = 0; i < kSliderCount; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        // The exact volume has to be copied because the level cannot give it back: 0.55 opens at
        // level 5, which would return as 0.5.
        saved[slot] = device->categoryVolume(kCategories[i]);
        levels[slot] = levelOf(saved[slot]);
        if (GsFlashMovie* indicator = indicators[slot])
            indicator->setPosition(kIndicatorX, kIndicatorStep * static_cast<float>(i), 0.0f);
        showLevel(i);
    }

    // The panel comes from whoever opened the screen; when that yields none, the top state's own
    // sound panel is used.
    if (fromFrontEnd)
    {
        if (FrontEndState* frontEndState = frontEnd())
            flashMenu = frontEndState->flashMenuFor(FrontEndState::kSoundOptionsMenu);
    }
    else if (OptionsMenuHost* pause = host())
        flashMenu = pause->soundOptionsPanel();
    if (!flashMenu && top)
        flashMenu = top->flashMenus[ZezovTopState::kSoundOptionsMenu].get();
}

void SoundOptionsMenuState::setupTexts()
{
    const StringTable* table = texts();
    title = table->get(kTitleItem);
    // The loop below appends, so a second call without this would leave ten entries with the old
    // five in front.
    descriptions.clear();
    for (int i = 0; i < kSliderCount; ++i)
    {
        if (i == kTwoLineDescription)
            descriptions.emplace_back(BcString().format("%s\n%s", table->get(kDescriptionItems[i]),
                                                        table->get(kSecondLineItem)));
        else
            descriptions.emplace_back(table->get(kDescriptionItems[i]));
    }
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
    for (int i = 0; i < kSliderCount; ++i)
        sliderLabels[static_cast<std::size_t>(i)] = table->get(kSliderLabelItems[i]);
}

// The two minus signs cancel, so the rows go down the screen by 0.21 x 240 = 50.4 units: slider 0
// at 110, slider 1 at 160.4, slider 4 at 311.6.
float SoundOptionsMenuState::sliderLabelY(int slider)
{
    // The indicators are placed kIndicatorStep apart in clip space: 240 units of the screen
    // to one unit of it, y down.
    return kSliderLabelY - kIndicatorStep * 240.0f * static_cast<float>(slider);
}

void SoundOptionsMenuState::render()
{
    ZezovMenuState::render();
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!font || !flashMenu || flashMenu->inputState() != GsFlashMenu::kAcceptingInput)
        return;
    GsFontPrintState* previous = beginPrint(*font, {1.0f, 1.0f, 1.0f, 1.0f});
    for (int i = 0; i < kSliderCount; ++i)
        font->printText(kSliderLabelX, sliderLabelY(i), 0.0f, 0.0f, kTextDepth,
                        sliderLabels[static_cast<std::size_t>(i)].c_str());
    font->setPrintState(previous);
}

int32_t SoundOptionsMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    const uint32_t option = flashMenu ? flashMenu->currentOption() : 0;
    SndDevice* device = SndDevice::instance();

    // Guards the array index: with an option of 5 or more no slider is highlighted, and left and
    // right change nothing.
    if (option < static_cast<uint32_t>(kSliderCount))
    {
        OsActionMap* actions = OsActionMap::instance();
        int32_t& level = levels[option];
        const int32_t before = level;
        if (actions->value(leftAction) > 0.0f)
            level = std::max(level - 1, 0);
        else if (actions->value(rightAction) > 0.0f)
            level = std::min(level + 1, kMaxLevel);
        // At either end the clamp returns the same level (right at 10 gives min(11, 10) = 10), so
        // the device is not written and the indicator does not restart.
        if (level != before)
        {
            // Heard at once, while the menu is still open.
            device->setCategoryVolume(kCategories[option], levelVolume(level));
            showLevel(static_cast<int>(option));
        }
    }

    // The question writes its answer through the pointer it was given, so a yes is found here on a
    // later run. Tested ahead of select and cancel, it wins over both.
    if (confirmAnswer != 0)
    {
        BcString kept;
        for (int i = 0; i < kSliderCount; ++i)
        {
            // All five are written, also sliders that were never moved, so one that opened at 0.55
            // is kept as 0.5.
            const float volume = levelVolume(levels[static_cast<std::size_t>(i)]);
            device->setCategoryVolume(kCategories[i], volume);
            kept.append(BcString().format(" %s %.1f", kCategories[i], static_cast<double>(volume)));
        }
        logMessage("SoundOptionsMenuState: volumes kept:%s", kept.c_str());
        finish(true);
        return 1;
    }
    if (flags & GsFlashMenu::kSelect)
    {
        // The menu waits while the question runs as its child.
        changeState(new ConfirmState(&confirmAnswer, texts()->get(kQuestionItem)), 0);
        return 0;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        // The exact volumes from before, not the levels they were shown at.
        for (int i = 0; i < kSliderCount; ++i)
            device->setCategoryVolume(kCategories[i], saved[static_cast<std::size_t>(i)]);
        finish(false);
        return 1;
    }
    return 0;
}

void SoundOptionsMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    // Each plays on to its end, also one that has not reached its level's label yet (it
    // would stop there again and the screen would wait on it for ever).
    for (GsFlashMovie* indicator : indicators)
        if (indicator)
        {
            indicator->held = 0;
            indicator->stopTime = 0;
        }
}

// The panel is asked only after no indicator plays any more; onLeaveStart() has cleared their
// stops so that they can run out.
int32_t SoundOptionsMenuState::leaveStep()
{
    for (GsFlashMovie* indicator : indicators)
        if (indicator && indicator->playing)
            return 0;
    return flashMenuClosed();
}
