/*
 * Prepares a message dispatcher while its record is read and releases it when objects are made.
 * The constructor loads the script and builds its instance; createInstance then moves both into
 * the new object, so it can do useful work only once.
 */
#include "objects/GsObjectDescription_MessageDispatcher.h"

#include "objects/MessageDispatcher.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsLevel.h"

#include <vector>

#include <new>

GsObjectDescription_MessageDispatcher::GsObjectDescription_MessageDispatcher(int32_t zoneIndex,
                                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "MessageDispatcher");
    std::vector<BcString> words;
    textAt(44).splitWords(words);
    m_script = std::make_unique<GsDispatchScript>();
    // A text of three words gives the file and two parameters. An empty text, or a file that fails
    // to load, leaves m_instance null.
    if (!words.empty() && m_script->loadDispatchFile(words[0]))
        m_instance =
            m_script->createInstance(std::vector<BcString>(words.begin() + 1, words.end()));
}

GsObjectDescription* GsObjectDescription_MessageDispatcher::create(const uint8_t* record,
                                                                   int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_MessageDispatcher(zoneIndex, record);
}

void GsObjectDescription_MessageDispatcher::createInstance()
{
    new MessageDispatcher(textAt(12), std::move(m_script), std::move(m_instance));
}

GsObjectDescription_MessageDispatcher::~GsObjectDescription_MessageDispatcher() = default;
