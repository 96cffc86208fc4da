#pragma once

#include "base/BcPooledString.h"
#include "sound/SndVoiceListener.h"

class GsDispatchCommand;

// Sets its id in the playing command's block when the sound stops or plays out, so that
// "WaitOnId" on that id completes; deletes itself then. The command deletes a listener
// whose sound is still playing when the command goes.
class GsSoundIdListener : public SndVoiceListener
{
public:
    GsSoundIdListener(GsDispatchCommand* command, const BcPooledString& id);
    // Sets the id when still attached to its command.
    ~GsSoundIdListener() override;

    void started(int channel) override;
    void update(int channel) override;
    void stopped(int channel) override;
    void finished(int channel) override;

    // The command goes: later notifications no longer reach it.
    void detach() { m_command = nullptr; }

private:
    void setIdAndDetach();

    GsDispatchCommand* m_command;
    BcPooledString m_id;
    // Passed the started and update calls; none is ever set.
    SndVoiceListener* m_further = nullptr;
};
