#include "objects/GsEditorObjectTypes.h"

#include "base/BcLog.h"
#include "objects/GsObjectDescription_Brush.h"
#include "objects/GsObjectDescription_BrushInfo.h"
#include "objects/GsObjectDescription_CollisionHull.h"
#include "objects/GsObjectDescription_SoundFX.h"
#include "objects/GsObjectDescription_SoundTrack.h"
#include "world/GsEditorObjectTypeRegistry.h"

void registerEditorObjectTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    struct Type
    {
        const char* name;
        GsObjectCreator creator;
        uint32_t recordSize;
    };
    // The editor's order; the other types join as their objects are built.
    static const Type kTypes[] = {
        {"Brush", &GsObjectDescription_Brush::create, GsObjectDescription_Brush::kRecordSize},
        {"CollisionHull", &GsObjectDescription_CollisionHull::create,
         GsObjectDescription_CollisionHull::kRecordSize},
        {"BrushInfo", &GsObjectDescription_BrushInfo::create,
         GsObjectDescription_BrushInfo::kRecordSize},
        {"SoundFX", &GsObjectDescription_SoundFX::create, GsObjectDescription_SoundFX::kRecordSize},
        {"SoundTrack", &GsObjectDescription_SoundTrack::create,
         GsObjectDescription_SoundTrack::kRecordSize},
    };
    for (const Type& type : kTypes)
    {
        GsEditorObjectTypeRegistry::instance().registerType(type.name, type.creator,
                                                            type.recordSize);
        logMessage("%s", type.name);
    }
}
