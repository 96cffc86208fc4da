#pragma once

#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "world/GsDispatchCommand.h"

class SndSound;
class GsSoundIdListener2d;

// "Play2d audioscript sound [id]" plays a sound; with an id, "WaitOnId" on
// it completes when the sound ends. "PossiblyPlay2d audioscript sound chance"
// plays it with that chance in percent. Both complete at once; a sound that does not exist
// is not played and its id is set at once.
class GsMessage_Play2d : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_Play2d, GsDispatchCommand)

public:
    GsMessage_Play2d(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    // Detaches and deletes a listener still waiting, then releases the sound.
    ~GsMessage_Play2d() override;

    int step() override;

    // Called by the listener as it sets the id.
    void forgetListener() override { m_listener = nullptr; }
    GsSoundIdListener2d* listener() const { return m_listener; }
    SndSound* sound() const { return m_sound.get(); }

private:
    void setIdNow();

    BcRefPointer<SndSound> m_sound;
    GsSoundIdListener2d* m_listener = nullptr;
    BcPooledString m_id;
    int32_t m_hasId = 0;
    int32_t m_possibly = 0;
};
