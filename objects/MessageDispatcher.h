#pragma once

#include "world/GsMessageTarget.h"

#include <memory>

class GsDispatchScript;
class GsDispatchScriptInstance;

// The level object that runs one dispatch script. It is a message target that leaves the
// update list at once (a batch addressed to it puts it back while it has messages); the
// message registry steps its script instance each frame.
class MessageDispatcher : public GsMessageTarget
{
    BC_DECLARE_CLASS(MessageDispatcher, GsMessageTarget)

public:
    // Takes both; the instance is null when the script failed to load.
    MessageDispatcher(const BcString& name, std::unique_ptr<GsDispatchScript> script,
                      std::unique_ptr<GsDispatchScriptInstance> instance);
    ~MessageDispatcher() override;

    // What the level makes of a dispatcher record: word 0 of the dispatch text is the file,
    // the other words are the script's parameters. A file that fails to load leaves the
    // dispatcher without an instance.
    static MessageDispatcher* create(const BcString& name, const BcString& dispatchText);

    // "finished": the instance's finished flag (1 without an instance).
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;

    // Frees the instance, then the script (the level unload's last use of them).
    void releaseDispatchData();

    GsDispatchScript* script() const { return m_script.get(); }
    GsDispatchScriptInstance* dispatchInstance() const { return m_instance.get(); }

private:
    std::unique_ptr<GsDispatchScript> m_script;
    std::unique_ptr<GsDispatchScriptInstance> m_instance;
};
