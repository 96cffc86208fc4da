#pragma once

#include "base/BcPooledString.h"
#include "game/frontend/ZezovMenuState.h"

#include <array>
#include <cstdint>

class GsFlashMovie;
class RcShader;

// The trophy cabinet: the ten career trophies one at a time on the top state's trophy panel,
// each won trophy with its picture and the "unlocked" badge and its lights on, each other
// one with its locked picture and the panel's own badge. Up and down turn to the next or the
// previous trophy (wrapping); a turn asked for while one is still under way is not counted
// again, and the next trophy comes in once the panel has played the last one out. Select
// leaves. The panel's own textures are put back when the cabinet goes. Its flash menu is the
// top state's "Menu_1"; the career mode opens it, and the front end would under id 9.
class TrophyState : public ZezovMenuState
{
    BC_DECLARE_CLASS(TrophyState, ZezovMenuState)

public:
    static constexpr int32_t kTrophyCount = 10;
    static constexpr uint32_t kTitleItem = 35;         // "Menu"
    static constexpr uint32_t kBackItem = 12;          // "ZezovGame"
    static constexpr uint32_t kBackDescriptionItem = 13; // "ZezovGame"
    static constexpr float kDescriptionOffset = 25.0f;
    // The panel's textures: the trophy picture, then the badge.
    static constexpr uint32_t kPictureTexture = 0;
    static constexpr uint32_t kBadgeTexture = 1;

    TrophyState();
    // Puts the panel's own textures back if the cabinet did not get to do it while leaving.
    ~TrophyState() override;

    // 1 when the career has won trophy `index` (0-9).
    static int32_t careerFlag(int32_t index);

    // The top state's "TROPHY_SCREEN_main", "TROPHY_LIGHTRIG" and "TROPHY_inout".
    GsFlashMovie* screenMovie = nullptr;
    GsFlashMovie* lightRig = nullptr;
    GsFlashMovie* trophyPanel = nullptr;
    BcPooledString upAction;
    BcPooledString downAction;
    int32_t trophyIndex = 0;
    // 1: the panel turns to trophyIndex at the next chance.
    int32_t changeRequested = 1;
    // 1 while a trophy is on the panel.
    int32_t trophyShown = 0;
    // 1 when the trophy shown (or about to be) is won.
    int32_t unlocked = 0;
    // The panel's own badge.
    RcShader* panelTexture1 = nullptr;
    // The "unlocked" badge.
    RcShader* unlockedShader = nullptr;
    // [0] the panel's own picture, [1-10] the trophies, [11-20] the locked trophies.
    std::array<RcShader*, 1 + 2 * kTrophyCount> trophyShaders{};

protected:
    void onFirstUpdate() override;
    // Ready once the three movies play.
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    // Once the panel and the movies have stopped, the panel's own textures go back.
    int32_t leaveStep() override;

private:
    // Plays the shown trophy out, then brings the requested one in.
    void updateClips();
    // Puts a picture and a badge on the panel.
    void setPanelTextures(RcShader* picture, RcShader* badge);
    void restorePanel();

    // 1 while the panel shows textures that are not its own.
    bool m_panelChanged = false;
    // The panel's own two textures, held by the cabinet while it may replace them.
    bool m_ownTexturesHeld = false;
};
