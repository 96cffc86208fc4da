#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{
// How a record field is stored: a word passes its 32 bits on unchanged (an integer or a
// float, as the object reads it), a float is computed with, a text is a string reference.
enum class LevelFieldKind
{
    Word,
    Float,
    Text,
};

struct LevelField
{
    std::string name;
    uint32_t offset;
    LevelFieldKind kind;
};

// The layout of one editor object type's level record: its version text, its size and its
// named fields (the common head's position and rotation included; the object name is the
// record's own).
struct LevelRecordType
{
    std::string type;
    std::string version;
    uint32_t size;
    std::vector<LevelField> fields;

    // Null when the type has no field of that name.
    const LevelField* field(const std::string& name) const;

    // The 28 types in the editor's order.
    static const std::vector<LevelRecordType>& all();
    // Null for a type name that is not one of them (the comparison is exact).
    static const LevelRecordType* find(const std::string& type);
};

const char* levelFieldKindName(LevelFieldKind kind);
} // namespace tools
