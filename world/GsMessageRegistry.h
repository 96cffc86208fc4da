#pragma once

#include "base/BcBitMaskListSet.h"
#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "base/BcSingletonObject.h"
#include "base/BcStringPool.h"
#include "base/BcVariant.h"
#include "world/GsIndexedStringPool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GsDispatchScript;
class GsDispatchScriptInstance;
class GsGameInterface;
class SndSound;

// Everything global to messaging: message names, synchronisation ids, global variables,
// the reserved names, and direct delivery of a message to a named target.
class GsMessageRegistry : public BcSingletonObject<GsMessageRegistry>
{
    BC_DECLARE_CLASS(GsMessageRegistry, BcSingletonObject<GsMessageRegistry>)

public:
    GsMessageRegistry();
    ~GsMessageRegistry() override;

    GsIndexedStringPool& messageNames() { return m_messageNames; }
    BcStringPool& ids() { return m_ids; }
    BcPooledString messageName(const BcString& text) { return m_messageNames.intern(text); }
    // The id of "DoStandardProcessing", which every busy update compares against.
    const BcPooledString& doStandardProcessingId()
    {
        if (m_doStandardProcessing.isEmpty())
            m_doStandardProcessing = messageName("DoStandardProcessing");
        return m_doStandardProcessing;
    }

    // True for the names of the commands that look resources up as they are made
    // ("Play2d", "PossiblyPlay2d", "Play3d", "PossiblyPlay3d", "RunScript"); every message
    // of a script is asked when an instance preloads.
    bool needsResources(const BcPooledString& name);

    // Hands one message to the named target and deletes it again: the target handles only
    // this message. A name that is no message target is skipped with a log line; returns 1
    // when the message was delivered.
    int sendMessage(const BcString& objectName, const BcString& messageName,
                    const std::vector<BcString>* argumentTexts = nullptr);

    // A counted reference to the sound `soundName` of the audio script `audioScriptName`,
    // which must already be loaded (it is not loaded here); null when the script is not loaded,
    // the sound device is disabled or the script has no such sound. A script that is found is
    // kept (once more for every call) until clearSoundScripts, whether or not it has the
    // sound: its sounds then outlive the resource level that deletes the script itself.
    BcRefPointer<SndSound> soundFor(const BcString& audioScriptName, const BcString& soundName);
    // Lets go of every script soundFor kept.
    void clearSoundScripts();
    int32_t keptSoundScriptCount() const
    {
        return static_cast<int32_t>(m_keptSoundScripts.size());
    }

    void setGlobal(const BcPooledString& nameId, const BcVariant& value);
    // The registry's shared value: the variable's value when present; unchanged (the value
    // of the last lookup that found one) when absent. Test hasGlobal first.
    const BcVariant& getGlobal(const BcPooledString& nameId);
    bool hasGlobal(const BcPooledString& nameId) const;
    void clearGlobals() { m_globals.clear(); }
    int32_t globalCount() const { return static_cast<int32_t>(m_globals.size()); }

    // Interns "random", "global" and "world" in the object-name pool.
    void initSpecialNames();
    const BcPooledString& randomId() const { return m_random; }
    const BcPooledString& globalId() const { return m_global; }
    const BcPooledString& worldId() const { return m_world; }

    // The running dispatch scripts, stepped once a frame before the targets update.
    void addActive(GsDispatchScriptInstance* instance) { m_active.add(instance, 1); }
    void removeActive(GsDispatchScriptInstance* instance) { m_active.remove(instance, 1); }
    bool isActive(GsDispatchScriptInstance* instance) const
    {
        return m_active.contains(instance, 1, 1) != 0;
    }
    int32_t activeCount() const;
    // Empties the active list; the instances are not deleted (their owners delete them).
    void clearActiveScripts() { m_active.clearAll(); }
    // Steps every active instance; one that finishes leaves the list during its step.
    void updateDispatchers();

    // The script of that file, loaded on first request and kept (a file that fails to load
    // stays cached with whatever was read).
    GsDispatchScript* scriptFor(const BcString& fileName);
    int32_t cachedScriptCount() const { return static_cast<int32_t>(m_scripts.size()); }
    void clearScripts();
    // Marks a script as being preloaded; false when it is already (a script that runs
    // itself, directly or in a cycle, is preloaded once).
    bool beginPreload(const GsDispatchScript* script) { return m_preloading.insert(script).second; }
    void endPreload(const GsDispatchScript* script) { m_preloading.erase(script); }

    // The game-side interface; none is installed unless the game sets one.
    GsGameInterface* gameInterface() const { return m_gameInterface; }
    void setGameInterface(GsGameInterface* game) { m_gameInterface = game; }
    // True the first time a message name no handler knows is met, so it is logged once.
    bool firstUnhandled(const BcPooledString& messageNameId);

private:
    GsIndexedStringPool m_messageNames;
    BcStringPool m_ids;
    std::unordered_map<const BcString*, BcVariant> m_globals;
    BcVariant m_lastGlobal;
    BcPooledString m_random;
    BcPooledString m_global;
    BcPooledString m_world;
    BcPooledString m_doStandardProcessing;
    std::vector<BcPooledString> m_resourceCommands;
    GsGameInterface* m_gameInterface = nullptr;
    std::unordered_set<const BcString*> m_unhandled;
    BcBitMaskListSet<GsDispatchScriptInstance> m_active;
    std::unordered_map<std::string, std::unique_ptr<GsDispatchScript>> m_scripts;
    std::unordered_set<const GsDispatchScript*> m_preloading;
    // The audio scripts the sound commands used: each entry is a counted reference to every
    // sound of one script (the script itself belongs to its resource level).
    std::vector<std::vector<BcRefPointer<SndSound>>> m_keptSoundScripts;
};
