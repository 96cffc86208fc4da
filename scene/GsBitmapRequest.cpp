#include "scene/GsBitmapRequest.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "scene/GsBitmap.h"

void GsBitmapRequest::setTarget(const BcString& name, GsBitmap** target)
{
    setName(name);
    m_target = target;
}

void GsBitmapRequest::load()
{
    if (!m_target)
        return;
    BcResourceManager* manager = BcResourceManager::instance();
    if (GsBitmap* loaded = bcCast<GsBitmap>(manager->find(name())))
    {
        *m_target = loaded;
        return;
    }
    if (!fileExists(name()))
    {
        logMessage("GsBitmap: cannot open \"%s\"", name().c_str());
        return;
    }
    GsBitmap* bitmap = new GsBitmap(name());
    manager->addResource(bitmap);
    *m_target = bitmap;
}

GsBitmapRequest* newBitmapRequest()
{
    return new GsBitmapRequest();
}
