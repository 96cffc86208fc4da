#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class GsBitmap;
class GsSprite;

// The root of the state tree. It adopts the game's top state as parallel child 1, owns the
// loading-screen sprite, opens the developer console from the "Console" and
// "ConsoleFullScreen" actions, and ends the program when "ExitGame" fires or an exit is
// requested.
class OsTopState : public BcState
{
public:
    static constexpr int32_t kGameSlot = 1;

    OsTopState();
    ~OsTopState() override;

    // Draws the loading sprite over the whole screen; the game calls it while loading.
    void drawLoadingSprite();
    // Ends the program through the state tree's leave: the game's quit, the window's close.
    void requestExit() { m_exitFlag = 1; }
    int32_t exitFlag() const { return m_exitFlag; }

    const GsSprite* loadingSprite() const { return m_loadingSprite; }
    GsBitmap* loadingBitmap() const { return m_loadingBitmap; }

protected:
    void onFirstUpdate() override;
    void onFirstRunningUpdate() override;
    int32_t run() override;
    int32_t leaveStep() override;

private:
    void openConsoleFromActions();

    BcPooledString m_consoleAction;
    BcPooledString m_consoleFullScreenAction;
    BcPooledString m_exitAction;
    int32_t m_exitFlag = 0;
    GsSprite* m_loadingSprite = nullptr;
    GsBitmap* m_loadingBitmap = nullptr;
};
