/*
 * Keeps the last timer reading as the base for the next delta, with the first reading taken at
 * construction.
 */
#include "game/match/GameFrameTimer.h"

#include "base/BcTimer.h"

GameFrameTimer::GameFrameTimer()
{
    lastTime = static_cast<float>(BcTimer::instance()->seconds());
}

void GameFrameTimer::update()
{
    BcTimer* timer = BcTimer::instance();
    delta = static_cast<float>(timer->seconds()) - lastTime;
    lastTime = static_cast<float>(timer->seconds());
}

void GameFrameTimer::pulse(int32_t, float, float, int32_t) {}
