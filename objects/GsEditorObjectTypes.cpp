/*
 * Fills the registry of editor object types from one fixed table. Each row ties a name to the
 * function that creates the matching description and to the size of its record. A single call
 * walks the table in order, registers each row and logs its name; later calls do nothing. A new
 * type needs its header included above and a row in the table, while the loop stays as it is.
 */
#include "objects/GsEditorObjectTypes.h"

#include "base/BcLog.h"
#include "objects/GsObjectDescription_AnimatingModel.h"
#include "objects/GsObjectDescription_Atmosphere.h"
#include "objects/GsObjectDescription_AtmosphereBlims.h"
#include "objects/GsObjectDescription_BonePos.h"
#include "objects/GsObjectDescription_BoxMoveTest.h"
#include "objects/GsObjectDescription_Brush.h"
#include "objects/GsObjectDescription_BrushInfo.h"
#include "objects/GsObjectDescription_Cloth.h"
#include "objects/GsObjectDescription_ClothObstruction.h"
#include "objects/GsObjectDescription_CollisionHull.h"
#include "objects/GsObjectDescription_Corona.h"
#include "objects/GsObjectDescription_DynamicOmniLight.h"
#include "objects/GsObjectDescription_DynamicPlaneLight.h"
#include "objects/GsObjectDescription_Lensflare.h"
#include "objects/GsObjectDescription_Lightning.h"
#include "objects/GsObjectDescription_MessageDispatcher.h"
#include "objects/GsObjectDescription_Offset.h"
#include "objects/GsObjectDescription_ParticleEmitter.h"
#include "objects/GsObjectDescription_Path.h"
#include "objects/GsObjectDescription_PickupContainer.h"
#include "objects/GsObjectDescription_PlayerStub.h"
#include "objects/GsObjectDescription_Portal.h"
#include "objects/GsObjectDescription_SoundFX.h"
#include "objects/GsObjectDescription_SoundTrack.h"
#include "objects/GsObjectDescription_StaticCamera.h"
#include "objects/GsObjectDescription_Trigger_AxisBox.h"
#include "objects/GsObjectDescription_Trigger_DamageBox.h"
#include "objects/GsObjectDescription_WorldPos.h"
#include "world/GsEditorObjectTypeRegistry.h"

// The table is local, so its rows reach the registry through this call alone. Make it before the
// registry is asked for one of these types.
void registerEditorObjectTypes()
{
    // Lives for the whole run and is not cleared here, so a repeated call neither registers nor
    // logs a type twice. It also means that a second call would not refill a registry that had
    // been emptied.
    static bool registered = false;
    if (registered)
        return;
    // Set before the loop: a call that came back in here during registration would return at once
    // instead of starting the table again.
    registered = true;
    // Rows are filled by position, so the order of these fields must match the order in the table.
    struct Type
    {
        // Points to string literals, which last as long as the program, so the pointer stays valid
        // after this function returns.
        const char* name;
        // Just refers to the class's create function; listing a type here does not create an
        // object of it.
        GsObjectCreator creator;
        // Taken from the class's own constant, so a changed record size arrives here on the next
        // build. Name, creator and size must come from the same class: a "Cloth" row with
        // ClothObstruction's size would still compile.
        uint32_t recordSize;
    };
    // The editor's order.
    static const Type kTypes[] = {
        {"AnimatingModel", &GsObjectDescription_AnimatingModel::create,
         GsObjectDescription_AnimatingModel::kRecordSize},
        {"Atmosphere", &GsObjectDescription_Atmosphere::create,
         GsObjectDescription_Atmosphere::kRecordSize},
        {"AtmosphereBlims", &GsObjectDescription_AtmosphereBlims::create,
         GsObjectDescription_AtmosphereBlims::kRecordSize},
        {"BonePos", &GsObjectDescription_BonePos::create, GsObjectDescription_BonePos::kRecordSize},
        {"BoxMoveTest", &GsObjectDescription_BoxMoveTest::create,
         GsObjectDescription_BoxMoveTest::kRecordSize},
        {"Brush", &GsObjectDescription_Brush::create, GsObjectDescription_Brush::kRecordSize},
        {"BrushInfo", &GsObjectDescription_BrushInfo::create,
         GsObjectDescription_BrushInfo::kRecordSize},
        {"Cloth", &GsObjectDescription_Cloth::create, GsObjectDescription_Cloth::kRecordSize},
        {"ClothObstruction", &GsObjectDescription_ClothObstruction::create,
         GsObjectDescription_ClothObstruction::kRecordSize},
        {"CollisionHull", &GsObjectDescription_CollisionHull::create,
         GsObjectDescription_CollisionHull::kRecordSize},
        {"Corona", &GsObjectDescription_Corona::create, GsObjectDescription_Corona::kRecordSize},
        {"DynamicOmniLight", &GsObjectDescription_DynamicOmniLight::create,
         GsObjectDescription_DynamicOmniLight::kRecordSize},
        {"DynamicPlaneLight", &GsObjectDescription_DynamicPlaneLight::create,
         GsObjectDescription_DynamicPlaneLight::kRecordSize},
        {"Lensflare", &GsObjectDescription_Lensflare::create,
         GsObjectDescription_Lensflare::kRecordSize},
        {"Lightning", &GsObjectDescription_Lightning::create,
         GsObjectDescription_Lightning::kRecordSize},
        {"MessageDispatcher", &GsObjectDescription_MessageDispatcher::create,
         GsObjectDescription_MessageDispatcher::kRecordSize},
        {"Offset", &GsObjectDescription_Offset::create, GsObjectDescription_Offset::kRecordSize},
        {"ParticleEmitter", &GsObjectDescription_ParticleEmitter::create,
         GsObjectDescription_ParticleEmitter::kRecordSize},
        {"Path", &GsObjectDescription_Path::create, GsObjectDescription_Path::kRecordSize},
        {"PickupContainer", &GsObjectDescription_PickupContainer::create,
         GsObjectDescription_PickupContainer::kRecordSize},
        {"PlayerStub", &GsObjectDescription_PlayerStub::create,
         GsObjectDescription_PlayerStub::kRecordSize},
        {"Portal", &GsObjectDescription_Portal::create, GsObjectDescription_Portal::kRecordSize},
        {"SoundFX", &GsObjectDescription_SoundFX::create, GsObjectDescription_SoundFX::kRecordSize},
        {"SoundTrack", &GsObjectDescription_SoundTrack::create,
         GsObjectDescription_SoundTrack::kRecordSize},
        {"StaticCamera", &GsObjectDescription_StaticCamera::create,
         GsObjectDescription_StaticCamera::kRecordSize},
        {"Trigger_AxisBox", &GsObjectDescription_Trigger_AxisBox::create,
         GsObjectDescription_Trigger_AxisBox::kRecordSize},
        {"Trigger_DamageBox", &GsObjectDescription_Trigger_DamageBox::create,
         GsObjectDescription_Trigger_DamageBox::kRecordSize},
        {"WorldPos", &GsObjectDescription_WorldPos::create,
         GsObjectDescription_WorldPos::kRecordSize},
    };
    // Runs from "AnimatingModel" to "WorldPos". The length comes from the array itself, so there
    // is no count to keep in step when a row is added.
    for (const Type& type : kTypes)
    {
        GsEditorObjectTypeRegistry::instance().registerType(type.name, type.creator,
                                                            type.recordSize);
        // Logged after the registration, so if startup stops in this loop, the last name in the
        // log is the last type that got through. The name is passed as an argument to "%s", not as
        // the format, so a percent sign in it would print as it stands.
        logMessage("%s", type.name);
    }
}
