/*
 * Builds the pool on first call, ready for static initialisers elsewhere.
 */
#include "models/GsSemaphoreInfo.h"

#include "base/BcStringPool.h"

BcStringPool& semaphoreInfoPool()
{
    static BcStringPool pool;
    return pool;
}
