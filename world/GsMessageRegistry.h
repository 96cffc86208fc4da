#pragma once

#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "base/BcSingletonObject.h"
#include "base/BcStringPool.h"
#include "base/BcVariant.h"
#include "world/GsIndexedStringPool.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GsGameInterface;
class SndSound;

// Everything global to messaging: message names, synchronisation ids, global variables,
// the reserved names, and direct delivery of a message to a named target.
class GsMessageRegistry : public BcSingletonObject<GsMessageRegistry>
{
    BC_DECLARE_CLASS(GsMessageRegistry, BcSingletonObject<GsMessageRegistry>)

public:
    GsMessageRegistry() = default;
    ~GsMessageRegistry() override = default;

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

    // Hands one message to the named target and deletes it again: the target handles only
    // this message. A name that is no message target is skipped with a log line; returns 1
    // when the message was delivered.
    int sendMessage(const BcString& objectName, const BcString& messageName,
                    const std::vector<BcString>* argumentTexts = nullptr);

    // A counted reference to the sound `soundName` of the audio script `audioScriptName`,
    // which must already be loaded (it is not loaded here); null when the script is not loaded,
    // the sound device is disabled or the script has no such sound. The reference keeps the
    // sound alive when its script is unloaded first.
    BcRefPointer<SndSound> soundFor(const BcString& audioScriptName, const BcString& soundName);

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
    GsGameInterface* m_gameInterface = nullptr;
    std::unordered_set<const BcString*> m_unhandled;
};
