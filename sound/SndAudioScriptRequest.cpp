/*
 * Turns a requested path into a resource: the one string serves as request name, lookup key,
 * script name and the file to read.
 */
#include "sound/SndAudioScriptRequest.h"

#include "base/BcResourceManager.h"
#include "sound/SndAudioScript.h"

SndAudioScriptRequest* SndAudioScriptRequest::create(const BcString& path)
{
    auto* request = new SndAudioScriptRequest();
    request->setName(path);
    return request;
}

void SndAudioScriptRequest::load()
{
    BcResourceManager* resources = BcResourceManager::instance();
    if (resources->find(name()))
        return;
    auto* script = new SndAudioScript(name());
    script->parse(name());
    resources->addResource(script);
}
