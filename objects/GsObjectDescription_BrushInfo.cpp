/*
 * Passes the settings of one record to a Brush that other records made. The work waits for
 * postLoad because the Brush is looked up by name, and the record that makes it may come later in
 * the level.
 */
#include "objects/GsObjectDescription_BrushInfo.h"

#include "base/BcLog.h"
#include "base/BcPooledString.h"
#include "objects/Brush.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_BrushInfo::GsObjectDescription_BrushInfo(int32_t zoneIndex,
                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "BrushInfo");
}

GsObjectDescription* GsObjectDescription_BrushInfo::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_BrushInfo(zoneIndex, record);
}

void GsObjectDescription_BrushInfo::postLoad()
{
    GsLevel* level = GsLevel::current();
    if (!level)
        return;
    BcPooledString nameId;
    level->internLevelString(nameId, word(12));
    Brush* brush = Brush::findByName(nameId);
    // Unlike a Brush record, this one never makes the Brush it names.
    if (!brush)
    {
        reportSkipped("BrushInfo", "no brush of that name");
        return;
    }
    SndAudioScript* script = nullptr;
    const char* scriptName = level->levelString(word(64));
    if (scriptName && *scriptName)
    {
        // A script that can't be found is logged, but the Brush still gets its other settings,
        // with a null script. An empty script name also leaves it null, without a log line.
        script = bcCast<SndAudioScript>(SndDevice::instance()->findResource(scriptName));
        if (!script)
            logError("BrushInfo %s: audio script %s is not loaded\n", nameId.c_str(), scriptName);
    }
    brush->applyBrushInfo(script, static_cast<int32_t>(word(44)), floatAt(48),
                          static_cast<int32_t>(word(52)), floatAt(60),
                          static_cast<int32_t>(word(56)));
}
