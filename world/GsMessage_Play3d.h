#pragma once

#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "world/GsDispatchCommand.h"

class SndSound;
class GsSoundIdListener3d;

// "Play3d object audioscript sound [id]" plays a sound at the object; with an id, "WaitOnId" on
// it completes when the sound ends. "PossiblyPlay3d object audioscript sound chance"
// plays it with that chance in percent. Both complete at once; a sound that does not exist
// is not played and its id is set at once.
class GsMessage_Play3d : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_Play3d, GsDispatchCommand)

public:
    GsMessage_Play3d(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    // Detaches and deletes a listener still waiting, then releases the sound.
    ~GsMessage_Play3d() override;

    int step() override;

    // Called by the listener as it sets the id.
    void forgetListener() override { m_listener = nullptr; }
    GsSoundIdListener3d* listener() const { return m_listener; }
    SndSound* sound() const { return m_sound.get(); }

private:
    void setIdNow();

    BcRefPointer<SndSound> m_sound;
    GsSoundIdListener3d* m_listener = nullptr;
    BcPooledString m_id;
    int32_t m_hasId = 0;
    int32_t m_possibly = 0;
};
