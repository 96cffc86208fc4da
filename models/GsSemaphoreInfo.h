#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class BcStringPool;

// The pool of anim-configuration words (event kinds and their arguments other than bone
// names): event kinds compare by handle.
BcStringPool& semaphoreInfoPool();

// A "semaphoreinfo" line: the event a semaphore runs on the model's instances, limited to
// one instance name and one environment when those are not empty.
struct GsSemaphoreInfo
{
    int32_t number = 0;
    BcString instanceName; // empty: any instance
    BcString environment;  // empty: any environment
    std::vector<BcPooledString> words; // the event kind, then its arguments
};
