#pragma once

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "tests/game/frontend/MenuTestSupport.h"
#include "tests/game/frontend/ModeMenuTestSupport.h"

#include <string>
#include <utility>
#include <vector>

// The game's own menus under a front end whose main menu is a stand-in (the language was
// chosen before), with the indicator and information movies the option, quick-game and
// player menus play: each has the labels "ind_0" .. "ind_10" 100 ms apart from 100 ms, and
// "stop"/"stop_loop" sections.
class FrontEndMenuTest : public MenuTest
{
protected:
    FrontEndMenuTest()
    {
        std::vector<tools::FlashLabelText> levels;
        for (uint32_t level = 0; level <= 10; ++level)
            levels.push_back({"ind_" + std::to_string(level), 100 + 100 * level});
        for (const char* name : {"SOUND_OPTS_indicators", "QUICK_GAME_incicators_score",
                                 "QUICK_GAME_incicators_double",
                                 "QUICK_GAME_incicators_setsandlegs"})
            writeMovie(name, labelledMovie({}, levels));
        writeMovie("CONTROL_OPTS_main", labelledMovie({"stop"}, {}));
        writeMovie("menu_CONFIRM_BOX_1", labelledMovie({"box", "option_yes"}, {}));
        // A mix the tests can read.
        SndDevice::destroyInstance();
        auto output = std::make_unique<sys::CaptureAudioOutput>(kRate);
        capture = output.get();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::move(output), &audio);
        SndDevice::instance()->openOn(audio);
        // The quick-game, sound-option and player-select actions on the menu keys.
        OsActionMap* actions = OsActionMap::instance();
        for (const char* prefix : {"QuickGame", "PlayerSelect"})
            for (const auto& [direction, key] : {std::pair{"Up", "up"}, std::pair{"Down", "down"},
                                                 std::pair{"Left", "left"},
                                                 std::pair{"Right", "right"}})
                actions->bindKey(actions->intern(BcString().format("%s%s", prefix, direction)),
                                 key, OsActionMap::kPlain, 1.0f);
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kMainMenu)
                    return new StandInMenu(id);
                if (BcState* menu = FrontEndState::makeGameMenu(id))
                    return menu;
                return new StandInMenu(id);
            });
        root = frontEnd;
    }

    // The test panels play every menu's sections, so a close takes a few seconds.
    bool tickUntil(const std::function<bool()>& done, int limit = 120)
    {
        return MenuTest::tickUntil(done, limit);
    }

    // The front end's current menu when it is a T, else null.
    template <class T> T* current() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(T::staticClassId()) ? static_cast<T*>(child) : nullptr;
    }
    StandInMenu* standIn() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->name().isEmpty() ? static_cast<StandInMenu*>(child) : nullptr;
    }
    // Walks from the main menu through `ids` (each named as its menu would) and waits until
    // the last one's panel takes input.
    template <class T> T* openThrough(const std::vector<int32_t>& ids)
    {
        EXPECT_TRUE(tickUntil([&] { return standIn() != nullptr; }));
        for (int32_t id : ids)
            frontEnd->setNextMenu(id);
        if (StandInMenu* main = standIn())
            main->requestLeave();
        EXPECT_TRUE(tickUntil(
            [&]
            {
                T* menu = current<T>();
                return menu && menu->flashMenu &&
                       menu->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
            }));
        return current<T>();
    }
    // The question the menu opened as its child, or null.
    static ConfirmState* questionOf(BcState* menu)
    {
        BcState* child = menu ? menu->currentChild() : nullptr;
        return child && child->isKindOf(ConfirmState::staticClassId())
                   ? static_cast<ConfirmState*>(child)
                   : nullptr;
    }
    // Answers the menu's open question: yes (the right choice) or no.
    void answer(BcState* menu, bool yes)
    {
        ASSERT_TRUE(tickUntil(
            [&] { return questionOf(menu) && questionOf(menu)->stage() == BcState::kRunning; }));
        if (yes)
            tick(kKeyRight);
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return questionOf(menu) == nullptr; }));
    }

    FrontEndState* frontEnd = nullptr;
    // The sound device's output (owned by the device).
    sys::CaptureAudioOutput* capture = nullptr;
};
