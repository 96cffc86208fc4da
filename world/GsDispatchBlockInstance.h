#pragma once

class GsDispatchScriptInstance;

// One running block of a dispatch script instance; the dispatch runtime completes it.
class GsDispatchBlockInstance
{
public:
    explicit GsDispatchBlockInstance(GsDispatchScriptInstance* scriptInstance)
        : scriptInstance(scriptInstance)
    {
    }

    GsDispatchScriptInstance* scriptInstance;
};
