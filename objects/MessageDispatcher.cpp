/*
 * Wraps a dispatch script and the instance made from it as a message target. create() loads the
 * script and hands both to the constructor, and the object owns them from then on. The instance
 * can be null, so getProperty() tests it before reading.
 */
#include "objects/MessageDispatcher.h"

#include "base/BcVariant.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

#include <vector>

MessageDispatcher::MessageDispatcher(const BcString& name, std::unique_ptr<GsDispatchScript> script,
                                     std::unique_ptr<GsDispatchScriptInstance> instance)
    : GsMessageTarget(name), m_script(std::move(script)), m_instance(std::move(instance))
{
    GsMessageTargetRegistry::instance()->remove(this);
}

MessageDispatcher::~MessageDispatcher()
{
    releaseDispatchData();
}

MessageDispatcher* MessageDispatcher::create(const BcString& name, const BcString& dispatchText)
{
    std::vector<BcString> words;
    dispatchText.splitWords(words);
    auto script = std::make_unique<GsDispatchScript>();
    std::unique_ptr<GsDispatchScriptInstance> instance;
    // The text "door.txt 5 open" loads door.txt and passes on "5" and "open". With no words no
    // load is tried, but the dispatcher is still made.
    if (!words.empty() && script->loadDispatchFile(words[0]))
        instance = script->createInstance(std::vector<BcString>(words.begin() + 1, words.end()));
    return new MessageDispatcher(name, std::move(script), std::move(instance));
}

BcVariant MessageDispatcher::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().finished)
        return BcVariant(static_cast<float>(m_instance ? m_instance->finished : 1));
    return GsMessageTarget::getProperty(property, text);
}

void MessageDispatcher::releaseDispatchData()
{
    // The instance was made from the script, so it goes first. Both end up null, which lets the
    // destructor repeat this call.
    m_instance.reset();
    m_script.reset();
}
