#pragma once

#include "tools/LevelRecordType.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tools
{
// The settings of one zone record.
struct LevelZone
{
    std::string name;
    std::string environment;
    std::array<float, 3> fogColour{0.0f, 0.0f, 0.0f};
    std::string fogNear = "0";
    std::string fogFar = "0";
    std::array<float, 3> ambient{0.0f, 0.0f, 0.0f};
    float ambientIntensity = 1.0f;
    std::array<float, 3> light{0.0f, 0.0f, 0.0f};
    float lightIntensity = 1.0f;
    std::array<float, 3> direction{0.0f, -1.0f, 0.0f};
    std::array<uint32_t, 2> values{0, 0};
    std::string sound;
    std::array<uint32_t, 2> soundLayers{0, 0};
    uint32_t extra = 0;
};

class LevelWriter;

// One object record: the common head (version, type, name, position, rotation) and fields
// set by byte offset or, for the editor's types, by name; texts are string references of the
// writer that made the record.
class LevelRecord
{
public:
    LevelRecord(uint32_t typeReference, uint32_t nameReference, std::array<float, 3> position,
                std::array<float, 3> rotation, uint32_t size, const std::string& version,
                const LevelRecordType* layout = nullptr, LevelWriter* strings = nullptr);
    LevelRecord& u32(uint32_t offset, uint32_t value);
    LevelRecord& f32(uint32_t offset, float value);

    // Named fields of the record's type. A word takes an integer or a float's bits, a float
    // field only a float, a text field only a text. An unknown name, a field of another kind
    // or one past the record's size leaves the bytes as they are and fails the record (the
    // writer then refuses it, naming the field).
    LevelRecord& u32(const std::string& field, uint32_t value);
    LevelRecord& f32(const std::string& field, float value);
    LevelRecord& text(const std::string& field, const std::string& value);

    bool ok() const { return m_error.empty(); }
    // The first failure, empty while the record is sound.
    const std::string& error() const { return m_error; }
    const std::string& bytes() const { return m_bytes; }

private:
    friend class LevelWriter;
    // The field named `field` when it may take `kind`; null after failing the record.
    const LevelField* namedField(const std::string& field, LevelFieldKind kind);
    void fail(const std::string& message);

    std::string m_bytes;
    const LevelRecordType* m_layout;
    LevelWriter* m_strings;
    std::string m_typeName;
    std::string m_error;
};

// Writes a ".level" file: header, level header, zone table, zone entries with their records,
// object lists, object records and the string table last. Offsets are from the file's start,
// string references from the table's start; reference 0 is the empty string.
class LevelWriter
{
public:
    LevelWriter();
    // The reference of the text in the string table (0 for the empty text); shared.
    uint32_t text(const std::string& value);
    // A record of `type` with `size` bytes (at least the 44 of the common head).
    LevelRecord record(const std::string& type, const std::string& name,
                       std::array<float, 3> position = {0.0f, 0.0f, 0.0f},
                       std::array<float, 3> rotation = {0.0f, 0.0f, 0.0f}, uint32_t size = 44,
                       const std::string& version = "1.1.1.1");
    // A record of one of the editor's types with the type's size and version, its fields
    // then set by name; a record of an unknown type is failed from the start.
    LevelRecord object(const std::string& type, const std::string& name,
                       std::array<float, 3> position = {0.0f, 0.0f, 0.0f},
                       std::array<float, 3> rotation = {0.0f, 0.0f, 0.0f});
    // Returns the zone's index.
    std::size_t addZone(const LevelZone& zone);
    // Adds the record to the zone's list; a failed record is left out (false), its failure
    // kept in errors() and written to the standard error stream.
    bool addRecord(std::size_t zone, const LevelRecord& record);
    // The failures of the records that were left out, in order.
    const std::vector<std::string>& errors() const { return m_errors; }
    // A "Brush" record naming render brush `brushId` of its zone and its render type.
    void addBrush(std::size_t zone, const std::string& name, uint32_t brushId,
                  std::array<float, 3> position = {0.0f, 0.0f, 0.0f},
                  const std::string& renderType = "Default");
    // A "CollisionHull" record naming collision brush `brushId` of its zone and its
    // collision type.
    void addCollisionHull(std::size_t zone, const std::string& name, uint32_t brushId,
                          std::array<float, 3> position = {0.0f, 0.0f, 0.0f},
                          const std::string& collisionType = "Default");
    // Lays the string table straight after the header instead of last, so that the file
    // ends with the last zone's records (a cut file then cuts a record short).
    void setStringsFirst(bool first) { m_stringsFirst = first; }
    std::string bytes() const;

    // The little-endian word at `offset` of written bytes (std::out_of_range past their end),
    // and a word put there (the bytes grow to hold it): for files patched by hand after
    // writing (lists shared or laid over each other).
    static uint32_t wordAt(const std::string& bytes, uint32_t offset);
    static void putWord(std::string& bytes, uint32_t offset, uint32_t value);

private:
    std::vector<LevelZone> m_zones;
    std::vector<std::vector<std::string>> m_records;
    std::string m_strings;
    // Each text's reference, so that a file of many texts is written in time linear in them.
    std::unordered_map<std::string, uint32_t> m_stringIndex;
    std::vector<std::string> m_errors;
    bool m_stringsFirst = false;
};
} // namespace tools
