/*
 * Saves and loads one variable assignment, with the name as text that is looked up again on
 * reading.
 */
#include "world/GsVariableAssignment.h"

#include "base/BcStream.h"
#include "world/GsObjectRegistry.h"

void GsVariableAssignment::write(BcStream& stream) const
{
    writeStringToStream(stream, name.string());
    BcVariant copy(value);
    copy.writeTo(stream);
    writeToStream(stream, initOnly);
    writeToStream(stream, parameterIndex);
}

bool GsVariableAssignment::read(BcStream& stream)
{
    BcString text;
    readStringFromStream(stream, &text);
    BcVariant readValue;
    readValue.readFrom(stream);
    int32_t readInitOnly = 0;
    int32_t readIndex = 0;
    readFromStream(stream, &readInitOnly);
    readFromStream(stream, &readIndex);
    // Nothing is assigned before this check, so a failed read leaves the old values.
    if (stream.failed())
        return false;
    name = GsObjectRegistry::instance()->objectName(text);
    value = readValue;
    initOnly = readInitOnly != 0 ? 1 : 0;
    // A negative index becomes 0, the value for no parameter.
    parameterIndex = readIndex > 0 ? readIndex : 0;
    return true;
}
