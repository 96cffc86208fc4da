/*
 * Probes for the effect's file, ignores the answer and reports failure.
 */
#include "sound/SndEffectResource.h"

#include "base/BcFile.h"

bool SndEffectResource::load(const BcString& name)
{
    (void)fileExists(name);
    return false;
}
