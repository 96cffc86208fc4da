#include "base/BcResourceManager.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Pictures are drawn by their shaders' sort order (those of one order in the reverse order of
// their loading): the party screen's background must sort below its board, and the board
// below everything drawn over it: the target highlights, the side panel and the crosshair.
TEST(ContentPartyPictureOrder, TheBackgroundAndTheBoardSortBelowWhatIsDrawnOverThem)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScopedWorkingDirectory cwd(GeneratedContent::instance().path());
    RcShaderManager::destroyInstance();
    const auto sortOrder = [](const std::string& path) -> int64_t
    {
        RcResourcePointer group;
        RcShaderManager::instance()->find(BcString(path.c_str()), group);
        if (!group || group->shaderCount() == 0)
        {
            ADD_FAILURE() << path << " has no shader";
            return -1;
        }
        return group->shaderAt(0)->sortOrder();
    };
    const std::string common = "Resources/PartyGames/Common/";
    std::vector<int64_t> over;
    for (const char* picture : {"highlight_single", "highlight_double", "highlight_treble",
                                "highlight_outerbull", "highlight_innerbull", "chalk_numbers",
                                "DartWhiteGreen", "DartBack", "targets_single_dull"})
        over.push_back(sortOrder(common + picture + ".shader"));
    over.push_back(sortOrder("Shaders/Crosshair/PartyCrosshair.shader"));
    over.push_back(sortOrder("Shaders/Crosshair/PartyCrosshairShadow.shader"));
    for (int32_t mode = 0; mode < PartyPlayer::kModeCount; ++mode)
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const int64_t background = sortOrder(PartyGameState::backgroundPath(mode).c_str());
        const int64_t board = sortOrder(PartyGameState::boardPath(mode).c_str());
        EXPECT_LT(background, board);
        for (int64_t picture : over)
            EXPECT_LT(board, picture);
    }
    RcShaderManager::destroyInstance();
    BcResourceManager::destroyInstance();
}

} // namespace
