#include "game/frontend/CareerMenuState.h"

#include "tests/game/frontend/ModeMenuTestSupport.h"

#include <vector>

namespace
{

// The career menu, which nothing in the front end opens: the test opens it from the main
// menu.
class CareerMenuTest : public ModeMenuTest<CareerMenuState>
{
protected:
    CareerMenuTest() : ModeMenuTest(FrontEndState::kCareerMenu) {}
};

TEST_F(CareerMenuTest, ItsOptionsLeadToTheEditorOrTheCareerAndCancelToTheMainMenu)
{
    struct Case
    {
        uint32_t option; // kCancel: cancel
        int32_t menuId;
    };
    constexpr uint32_t kCancel = 99;
    const std::vector<Case> cases{
        {0, FrontEndState::kPlayerEditMenu},
        {1, FrontEndState::kCareerMenu}, // names nothing: the same menu again
        {2, FrontEndState::kStartCareer},
        {3, FrontEndState::kCareerMenu},
        {kCancel, FrontEndState::kMainMenu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        reach();
        CareerMenuState* m = menu();
        EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kQuickGameMenu].get());
        EXPECT_TRUE(m->title.isEmpty());
        EXPECT_TRUE(m->itemTexts.empty());
        EXPECT_TRUE(m->descriptions.empty());
        if (c.option == kCancel)
            tick(kKeyCancel);
        else
            choose(c.option);
        EXPECT_EQ(nextIdOnLeaving(), c.menuId);
    }
}

} // namespace
