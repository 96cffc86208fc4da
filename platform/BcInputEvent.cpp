/*
 * Both lookups pass the event's code to the core's application and fall back to an empty name or 0
 * when there is none.
 */
#include "platform/BcInputEvent.h"

#include "base/BcString.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsCore.h"

BcString& BcInputEvent::buttonName(BcString& name) const
{
    if (OsApplicationBase* application = OsCore::instance()->application())
        return application->buttonName(name, m_device, m_code);
    // Clearing keeps the caller's old text from passing as a button name.
    name.clear();
    return name;
}

unsigned char BcInputEvent::character() const
{
    if (m_device != kKeyboard)
        return 0;
    OsApplicationBase* application = OsCore::instance()->application();
    return application ? application->keyCharacter(m_code, m_modifiers) : 0;
}
