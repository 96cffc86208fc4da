/*
 * Starts another script as one command of this one. The constructor finds the script and preloads
 * it through a temporary instance; the first step creates the real instance, and later steps only
 * check whether it has finished.
 */
#include "world/GsMessage_RunScript.h"

#include "base/BcKeywords.h"
#include "world/GsDispatchScript.h"
#include "world/GsMessageRegistry.h"

GsMessage_RunScript::GsMessage_RunScript(const GsMessageDefinition* definition,
                                         GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    // "nowait" shifts the file to argument 1, so the script's parameters then start at argument 2
    // instead of 1.
    if (argumentText(0).text().equalsNoCase(BcKeywords::kNoWait))
    {
        m_wait = 0;
        m_fileIndex = 1;
    }
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    m_script = registry->scriptFor(argumentText(m_fileIndex).text());
    // A preload runs the commands of the script it preloads; a script that runs itself,
    // directly or in a cycle, is preloaded once.
    if (registry->beginPreload(m_script))
    {
        GsDispatchScriptInstance preload(m_script, scriptParameters());
        // Destroyed before endPreload, so the script still counts as preloading while its
        // temporary instance goes away.
        preload.destroy();
        registry->endPreload(m_script);
    }
}

GsMessage_RunScript::~GsMessage_RunScript()
{
    m_instance.reset();
}

int GsMessage_RunScript::step()
{
    if (!m_instance)
        m_instance = std::make_unique<GsDispatchScriptInstance>(m_script, scriptParameters());
    return !m_wait || m_instance->finished ? 1 : 0;
}

std::vector<BcString> GsMessage_RunScript::scriptParameters() const
{
    std::vector<BcString> texts;
    for (int32_t i = m_fileIndex + 1; i < argumentCount(); ++i)
        texts.push_back(argumentText(i).text());
    return texts;
}
