/*
 * Raises the destroying flag before notifying, so observers already see isDestroying() true.
 */
#include "world/GsDestroyNotifier.h"

GsDestroyNotifier::~GsDestroyNotifier()
{
    m_destroying = 1;
    for (auto it = m_observers.begin(); !it.atEnd(); ++it)
        (*it)->notifierDestroyed(this);
    m_observers.clear();
}
