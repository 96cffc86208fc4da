/*
 * Turns a bitmap name into a pointer during a loading pass. A bitmap already registered under the
 * name is shared, otherwise a new one is read and handed to the manager.
 */
#include "scene/GsBitmapRequest.h"

#include "base/BcConsole.h"
#include "base/BcResourceManager.h"
#include "scene/GsBitmap.h"

void GsBitmapRequest::setTarget(GsBitmap** target, const BcString& name)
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
        if (loaded->isEmpty())
            loaded->loadShaders(name());
        *m_target = loaded;
        return;
    }
    BcConsole::print("|4294967040Load Bitmap Resource: %s", name().c_str());
    auto* bitmap = new GsBitmap();
    bitmap->loadShaders(name());
    // Later requests look the bitmap up by this name, so it is set before registration.
    bitmap->setName(name());
    manager->addResource(bitmap);
    *m_target = bitmap;
    BcConsole::popOutputLine();
}

GsBitmapRequest* newBitmapRequest()
{
    return new GsBitmapRequest();
}
