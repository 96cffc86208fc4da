#include "objects/GsObjectDescription_Path.h"

#include "objects/Path.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Path::GsObjectDescription_Path(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Path");
}

GsObjectDescription* GsObjectDescription_Path::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Path(zoneIndex, record);
}

void GsObjectDescription_Path::createInstance()
{
    m_path = new Path(textAt(12));
    m_path->addRef();
}

void GsObjectDescription_Path::postLoad()
{
    // Names that resolve to no world object are logged by the path and add no point.
    if (m_path)
        m_path->link(textAt(44), static_cast<int32_t>(word(48)));
}
