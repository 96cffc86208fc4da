/*
 * Gives every joined world object its frame update in one walk.
 */
#include "world/GsWorldObjectManager.h"

#include "world/GsWorldObject.h"

void GsWorldObjectManager::updateAll()
{
    m_members.walk([](GsWorldObject* object) { object->frameUpdate(); });
}
