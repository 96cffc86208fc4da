/*
 * Answers a request with the stream held under its name, or else loads a new one and hands it to
 * the resource manager. The caller's pointer is optional on each path.
 */
#include "sound/SndStreamRequest.h"

#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "sound/SndDevice.h"
#include "sound/SndStream.h"

SndStreamRequest* SndStreamRequest::create()
{
    return new SndStreamRequest();
}

void SndStreamRequest::set(const BcString& name, SndStream** out)
{
    setName(name);
    m_out = out;
}

void SndStreamRequest::load()
{
    BcResourceManager* resources = BcResourceManager::instance();
    if (BcResource* held = resources->find(name()))
    {
        if (m_out)
            *m_out = bcCast<SndStream>(held);
        return;
    }
    const double started = BcTimer::instance()->seconds();
    auto* stream = new SndStream();
    if (!stream->load(name()))
    {
        delete stream;
        if (m_out)
            *m_out = nullptr;
        return;
    }
    stream->setName(name());
    resources->addResource(stream);
    if (m_out)
        *m_out = stream;
    // Only a new stream that loaded is counted; reuse and failure return earlier.
    SndDevice::instance()->countStreamLoad(BcTimer::instance()->seconds() - started);
}
