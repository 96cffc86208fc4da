#pragma once

#include "game/frontend/FrontEndState.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

// One menu of type Menu, run by a front end for the id `menuId`, reached from the main menu
// through the ids of `path` (the history then holds 0 and path); every other id opens a
// stand-in. The language was chosen before.
template <class Menu> class ModeMenuTest : public MenuTest
{
protected:
    explicit ModeMenuTest(int32_t menuId) : m_menuId(menuId)
    {
        // The venue pictures the front end loads.
        for (const char* venue : {"Environment1v2", "Environment2", "Environment3"})
            write(std::string("Shaders/Locations/") + venue + ".shader",
                  tools::writeShaderScript(
                      {{venue, {"sort 20"}, {{{"map textures/white.tga"}, false}}}}));
        loadTop();
        drawMoviesFirst = false; // the front end's level draws them
        top->languageChosen = 1;
        startFrontEnd();
    }

    // The front end goes first: its menu factory counts into this object.
    ~ModeMenuTest() override
    {
        BcState::destroy(root);
        root = nullptr;
    }

    // A new front end as the root, on the main menu's stand-in.
    void startFrontEnd()
    {
        BcState::destroy(root);
        const int32_t menuId = m_menuId;
        frontEnd = new FrontEndState(
            [this, menuId](int32_t id) -> BcState*
            {
                if (id == menuId)
                {
                    ++menusMade;
                    return new Menu();
                }
                return new StandInMenu(id);
            });
        root = frontEnd;
        tick();
        tick();
    }

    // Leaves whatever runs and opens the menu after the main menu and `path`, with the
    // history those leave.
    void reach(const std::vector<int32_t>& path = {})
    {
        // Whatever the front end opened last has started.
        ASSERT_TRUE(tickUntil(
            [&]
            {
                BcState* child = frontEnd->currentChild();
                return child && !frontEnd->pendingChild() && child->stage() == BcState::kRunning;
            }));
        frontEnd->setNextMenu(FrontEndState::kMainMenu);
        for (int32_t id : path)
            frontEnd->setNextMenu(id);
        frontEnd->setNextMenu(m_menuId);
        const int made = menusMade;
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return menusMade > made && menuOpen(); }));
    }

    Menu* menu() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(Menu::staticClassId()) ? static_cast<Menu*>(child)
                                                               : nullptr;
    }
    bool menuOpen() const
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Highlights `option` from option 0 and selects it in the frame after.
    void choose(uint32_t option)
    {
        for (uint32_t i = 0; i < option; ++i)
            tick(kKeyDown);
        tick(kKeySelect);
    }
    // The id the front end opens next, read when the menu starts leaving (a mode start
    // that is not part of the game yet goes back to the main menu once it has left).
    // A mode start ends the front end's menus: a new front end takes over once the menu has
    // left.
    int32_t nextIdOnLeaving()
    {
        EXPECT_TRUE(tickUntil([&] { return !menu() || menu()->stage() != BcState::kRunning; }));
        const int32_t id = frontEnd->currentMenu;
        historyOnLeaving = frontEnd->historyCount;
        if (id >= FrontEndState::kStartCareer && id <= FrontEndState::kStartPartyGame)
        {
            EXPECT_TRUE(tickUntil([&] { return !menu(); }));
            startFrontEnd();
        }
        return id;
    }

    FrontEndState* frontEnd = nullptr;
    // Menus of type Menu the front end has made.
    int menusMade = 0;
    // The front end's history count when nextIdOnLeaving() saw the menu leave.
    int32_t historyOnLeaving = -1;

private:
    int32_t m_menuId;
};
