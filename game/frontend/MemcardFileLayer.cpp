/*
 * Passes each card operation to the OsMemorycardPs2 singleton and hands its result back unchanged.
 * No state is kept here, so the order of calls is up to the user: MemcardDialog calls init once
 * its screens are built and end when it is destroyed. The screens reach these methods through the
 * shared settings, and as they are virtual a derived layer can answer instead.
 */
#include "game/frontend/MemcardFileLayer.h"

#include "platform/OsMemorycardPs2.h"

int32_t MemcardFileLayer::init(const char* first, const char* second)
{
    return OsMemorycardPs2::instance()->memCardInit(first, second);
}

int32_t MemcardFileLayer::end()
{
    return OsMemorycardPs2::instance()->memCardEnd();
}

int32_t MemcardFileLayer::getInfo(OsMemorycardInfo& info)
{
    return OsMemorycardPs2::instance()->memCardGetInfo(0, 0, &info);
}

int32_t MemcardFileLayer::checkDir(const char* directory)
{
    return OsMemorycardPs2::instance()->memCardCheckDir(0, 0, directory, 0);
}

int32_t MemcardFileLayer::getFileSize(const char* fileName, int32_t& size)
{
    return OsMemorycardPs2::instance()->memCardGetFileSize(0, 0, fileName, 0, &size, 0);
}

int32_t MemcardFileLayer::saveFile(const char* fileName, const void* data, int32_t count)
{
    return OsMemorycardPs2::instance()->memCardSaveFile(0, 0, 0, fileName, data, count);
}

int32_t MemcardFileLayer::loadFile(const char* fileName, void* buffer, int32_t count)
{
    return OsMemorycardPs2::instance()->memCardLoadFile(0, 0, 0, fileName, buffer, count);
}

int32_t MemcardFileLayer::sync(int32_t command)
{
    return OsMemorycardPs2::instance()->memCardSync(command);
}

int32_t MemcardFileLayer::format()
{
    return OsMemorycardPs2::instance()->memCardFormat(0, 0);
}

uint32_t MemcardFileLayer::checksum(const void* data, int32_t length)
{
    return OsMemorycardPs2::instance()->memCardChecksum(0, 0, data, length);
}
