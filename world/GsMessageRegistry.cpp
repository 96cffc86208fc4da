/*
 * Holds the shared tables of the message system, namely dispatch scripts, running script
 * instances, global variables and the names of commands that load resources, and sends single
 * messages straight to a named object. Scripts are loaded on first request and kept until cleared.
 * Globals and unhandled names are keyed by the address of a pooled name's text, so a lookup
 * succeeds only with a name from the same pool.
 */
#include "world/GsMessageRegistry.h"

#include "base/BcLog.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSound.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTarget.h"
#include "world/GsObjectRegistry.h"

#include <algorithm>

GsMessageRegistry::GsMessageRegistry() : m_active(1) {}

GsMessageRegistry::~GsMessageRegistry() = default;

int32_t GsMessageRegistry::activeCount() const
{
    int32_t count = 0;
    // Null entries are passed over, so the result can be lower than the length of the list.
    for (auto it = m_active.list(0).begin(); it != m_active.list(0).end(); ++it)
        if (*it)
            ++count;
    return count;
}

void GsMessageRegistry::updateDispatchers()
{
    m_active.walk([](GsDispatchScriptInstance* instance) { instance->step(); });
}

GsDispatchScript* GsMessageRegistry::scriptFor(const BcString& fileName)
{
    const std::string key(fileName.c_str());
    const auto found = m_scripts.find(key);
    if (found != m_scripts.end())
        return found->second.get();
    // Stored before loading, so that a script naming itself finds the entry.
    GsDispatchScript* script =
        m_scripts.emplace(key, std::make_unique<GsDispatchScript>()).first->second.get();
    // Loading may add further scripts to the map; this pointer stays good because each script is a
    // separate heap object. The entry remains whatever loading yields, so a later request does not
    // load the file again.
    script->loadDispatchFile(fileName);
    return script;
}

void GsMessageRegistry::clearScripts()
{
    // This deletes the scripts, so pointers handed out by scriptFor end here.
    m_scripts.clear();
}

BcRefPointer<SndSound> GsMessageRegistry::soundFor(const BcString& audioScriptName,
                                                   const BcString& soundName)
{
    auto* script = bcCast<SndAudioScript>(SndDevice::instance()->findResource(audioScriptName));
    // An entry is added on each call that finds the script, even when the sound then turns out to
    // be missing, and stays until clearSoundScripts.
    if (script)
        m_keptSoundScripts.push_back(script->sounds());
    int32_t index = -1;
    if (!script || !script->findSound(soundName, &index))
    {
        logMessage("No sound \"%s\" in a loaded audio script \"%s\"", soundName.c_str(),
                   audioScriptName.c_str());
        return nullptr;
    }
    return script->soundReference(index);
}

void GsMessageRegistry::clearSoundScripts()
{
    m_keptSoundScripts.clear();
}

// Delivers within the call: definition and message both end with it, so a handler must not keep a
// pointer to either.
int GsMessageRegistry::sendMessage(const BcString& objectName, const BcString& messageName,
                                   const std::vector<BcString>* argumentTexts)
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    GsMessageTarget* target =
        bcCast<GsMessageTarget>(objects->findObject(objects->objectName(objectName)));
    if (!target)
    {
        logMessage("Message \"%s\" not sent: \"%s\" is no message target", messageName.c_str(),
                   objectName.c_str());
        return 0;
    }
    GsMessageDefinition definition(this->messageName(messageName));
    if (argumentTexts)
    {
        for (const BcString& text : *argumentTexts)
        {
            BcVariant value;
            value.setText(text);
            definition.arguments.push_back(value);
        }
    }
    // With no runner there is no script to take parameters from, so an argument such as
    // "#parameter1" arrives as written.
    GsMessage* message = definition.createMessage(nullptr);
    target->immediateDelivery = 1;
    // Put in front of whatever already waits, so that it is the head when handleMessage runs.
    target->createQueue().prepend(message);
    target->handleMessage();
    target->immediateDelivery = 0;
    // A message the handler left in place (a wait, a declined word) must not stay listed
    // once it is deleted.
    target->queue()->removeMessage(message);
    delete message;
    return 1;
}

void GsMessageRegistry::setGlobal(const BcPooledString& nameId, const BcVariant& value)
{
    m_globals.insert_or_assign(&nameId.string(), value);
}

// The result refers to m_lastGlobal, which the next successful lookup overwrites, so copy a value
// that has to last. An unknown name leaves that member alone and returns what it held before;
// hasGlobal tells the two cases apart.
const BcVariant& GsMessageRegistry::getGlobal(const BcPooledString& nameId)
{
    auto found = m_globals.find(&nameId.string());
    if (found != m_globals.end())
        m_lastGlobal = found->second;
    return m_lastGlobal;
}

bool GsMessageRegistry::hasGlobal(const BcPooledString& nameId) const
{
    return m_globals.count(&nameId.string()) != 0;
}

void GsMessageRegistry::initSpecialNames()
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    // These three are object names, so they come from the object registry and not from
    // messageName.
    m_random = objects->objectName("random");
    m_global = objects->objectName("global");
    m_world = objects->objectName("world");
}

bool GsMessageRegistry::needsResources(const BcPooledString& name)
{
    // Filled on the first call and reused afterwards. The preload runner makes messages only for
    // these names, so a new command whose constructor loads resources has to be added here to be
    // loaded in advance.
    if (m_resourceCommands.empty())
        for (const char* word :
             {"Play2d", "PossiblyPlay2d", "Play3d", "PossiblyPlay3d", "RunScript"})
            m_resourceCommands.push_back(messageName(word));
    return std::find(m_resourceCommands.begin(), m_resourceCommands.end(), name) !=
           m_resourceCommands.end();
}

bool GsMessageRegistry::firstUnhandled(const BcPooledString& messageNameId)
{
    // The insertion reports whether the name was new: the first call for a name gives true, and a
    // repeated one finds it in the set and gives false.
    return m_unhandled.insert(&messageNameId.string()).second;
}
