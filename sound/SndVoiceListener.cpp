/*
 * Takes a dying listener out of the sound device, if the device still exists.
 */
#include "sound/SndVoiceListener.h"

#include "sound/SndDevice.h"

SndVoiceListener::~SndVoiceListener()
{
    if (SndDevice::hasInstance())
        SndDevice::instance()->forgetListener(this);
}
