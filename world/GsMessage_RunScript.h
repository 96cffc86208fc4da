#pragma once

#include "base/BcString.h"
#include "world/GsDispatchCommand.h"
#include "world/GsDispatchScriptInstance.h"

#include <memory>
#include <vector>

// "RunScript [nowait] file parameters...": starts the script; without "nowait" it completes
// when the script has finished. The started script lives as long as the command.
class GsMessage_RunScript : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_RunScript, GsDispatchCommand)

public:
    GsMessage_RunScript(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_RunScript() override;

    int step() override;

private:
    GsDispatchScript* m_script = nullptr;
    std::unique_ptr<GsDispatchScriptInstance> m_instance;
    int32_t m_wait = 1;
    int32_t m_fileIndex = 0;

    std::vector<BcString> scriptParameters() const;
};
