/*
 * Builds one table of interned event kinds on the first get() and shares it from then on. A
 * namespace-scope reference makes that first call during static initialisation, and boneArgument()
 * compares against the table's handles.
 */
#include "models/GsSemaphoreEventKinds.h"

#include "models/GsSemaphoreInfo.h"

namespace
{
GsSemaphoreEventKinds makeKinds()
{
    // Fetching the pool here completes it before the table, so it is also destroyed after the
    // table.
    BcStringPool& pool = semaphoreInfoPool();
    GsSemaphoreEventKinds kinds;
    kinds.sound = BcPooledString(pool, "sound");
    kinds.trackSound = BcPooledString(pool, "tracksound");
    kinds.loopSound = BcPooledString(pool, "loopsound");
    kinds.wobbleScreen = BcPooledString(pool, "wobblescreen");
    kinds.emitRate = BcPooledString(pool, "emitrate");
    kinds.emitAlpha = BcPooledString(pool, "emitalpha");
    kinds.shaderLayer = BcPooledString(pool, "shaderlayer");
    kinds.shader = BcPooledString(pool, "shader");
    kinds.model = BcPooledString(pool, "model");
    return kinds;
}

// Interned before main so that kinds read later compare by handle from the first file on.
[[maybe_unused]] const GsSemaphoreEventKinds& kAtStart = GsSemaphoreEventKinds::get();
} // namespace

const GsSemaphoreEventKinds& GsSemaphoreEventKinds::get()
{
    static const GsSemaphoreEventKinds kinds = makeKinds();
    return kinds;
}

// The result also indexes GsSemaphoreInfo::words, where the kind itself is word 0.
int32_t GsSemaphoreEventKinds::boneArgument(const BcPooledString& kind) const
{
    if (kind == sound || kind == trackSound || kind == wobbleScreen)
        return 1;
    if (kind == loopSound)
        return 3;
    return -1;
}
