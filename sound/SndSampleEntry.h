#pragma once

#include "base/BcString.h"
#include "sound/SndLipSync.h"
#include "sound/SndSample.h"

#include <memory>

// One sample file of a layer: its name, the sample made for it (2-D sounds only; spatial
// sounds get none) and the lip-sync track read from beside it.
struct SndSampleEntry
{
    BcString fileName;
    std::unique_ptr<SndSample> sample;
    SndLipSync lipSync;
};
