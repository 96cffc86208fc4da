/*
 * Saves and loads a state test as a fixed run of fields, and derives its several-words flag. Names
 * travel as text and go through the object registry again on reading, so the registry must exist
 * by then.
 */
#include "world/GsStateTest.h"

#include "base/BcStream.h"
#include "world/GsObjectRegistry.h"

#include <vector>

void GsStateTest::write(BcStream& stream) const
{
    writeStringToStream(stream, objectName.string());
    writeStringToStream(stream, propertyName.string());
    BcVariant copy(expected);
    copy.writeTo(stream);
    writeStringToStream(stream, argumentWords);
    writeToStream(stream, resolvedKind);
    writeToStream(stream, severalWords);
}

bool GsStateTest::read(BcStream& stream)
{
    BcString object;
    BcString property;
    readStringFromStream(stream, &object);
    readStringFromStream(stream, &property);
    BcVariant value;
    value.readFrom(stream);
    BcString words;
    readStringFromStream(stream, &words);
    int32_t kind = 0;
    int32_t several = 0;
    readFromStream(stream, &kind);
    readFromStream(stream, &several);
    // One check covers every read above. Members are assigned only after it, so a failed stream
    // leaves the test as it was.
    if (stream.failed())
        return false;
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    objectName = objects->objectName(object);
    propertyName = objects->propertyName(property);
    expected = value;
    argumentWords = words;
    // The kind found at run time belongs to that run's names: a read test resolves afresh.
    resolvedKind = (kind >= kUnresolved && kind <= kRandom) ? kind : kUnresolved;
    severalWords = several != 0 ? 1 : 0;
    // This flag is not in the stream, so a read test gets 1.
    hasObjectName = 1;
    return true;
}

void GsStateTest::updateSeveralWords()
{
    std::vector<BcString> words;
    argumentWords.splitWords(words);
    // Two words or more give 1; one or none gives 0.
    severalWords = words.size() > 1 ? 1 : 0;
}
