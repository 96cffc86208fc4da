/*
 * Assembles a level as one block of bytes in which zones, records and texts refer to one another
 * by byte offset. A LevelWriter hands out records, their setters patch bytes in place, and
 * addRecord copies the finished bytes into a zone. Texts are interned in a shared table as they
 * are used, and a record stores their offsets, so it belongs to the writer that made it and must
 * not outlive it. Naming mistakes are remembered in the record and surface when addRecord refuses
 * it. bytes() then lays out the parts and fills in offsets as positions become known.
 */
#include "tools/LevelWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tools
{
namespace
{
// Writes the low byte first and grows the buffer with zeros when the word lies past its end;
// bytes() relies on this to append a word at out.size().
void put32(std::string& bytes, std::size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t floatBits(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&bits, &value, 4);
    return bits;
}
} // namespace

// The record has at least 44 bytes, so the head written below fits whatever size is asked for.
LevelRecord::LevelRecord(uint32_t typeReference, uint32_t nameReference,
                         std::array<float, 3> position, std::array<float, 3> rotation,
                         uint32_t size, const std::string& version,
                         const LevelRecordType* layout, LevelWriter* strings)
    : m_bytes(size < 44 ? 44 : size, '\0'), m_layout(layout), m_strings(strings)
{
    std::memcpy(m_bytes.data(), version.data(), version.size() < 7 ? version.size() : 7);
    put32(m_bytes, 8, typeReference);
    put32(m_bytes, 12, nameReference);
    for (int i = 0; i < 3; ++i)
    {
        put32(m_bytes, 20 + 4 * i, floatBits(position[i]));
        put32(m_bytes, 32 + 4 * i, floatBits(rotation[i]));
    }
}

// Setting by offset checks neither layout nor kind, and an offset past the end makes the record
// longer.
LevelRecord& LevelRecord::u32(uint32_t offset, uint32_t value)
{
    put32(m_bytes, offset, value);
    return *this;
}

LevelRecord& LevelRecord::f32(uint32_t offset, float value)
{
    put32(m_bytes, offset, floatBits(value));
    return *this;
}

LevelRecord& LevelRecord::u32(const std::string& field, uint32_t value)
{
    // A refused name leaves the bytes as they are and only records an error, so chained calls can
    // go on.
    if (const LevelField* at = namedField(field, LevelFieldKind::Word))
        put32(m_bytes, at->offset, value);
    return *this;
}

LevelRecord& LevelRecord::f32(const std::string& field, float value)
{
    if (const LevelField* at = namedField(field, LevelFieldKind::Float))
        put32(m_bytes, at->offset, floatBits(value));
    return *this;
}

LevelRecord& LevelRecord::text(const std::string& field, const std::string& value)
{
    // The field is checked before the text is interned, so a refused name adds nothing to the
    // string table.
    if (const LevelField* at = namedField(field, LevelFieldKind::Text))
    {
        if (!m_strings)
            fail("the record has no string table for text field \"" + field + "\"");
        else
            put32(m_bytes, at->offset, m_strings->text(value));
    }
    return *this;
}

// Finds the field and makes sure that it has the wanted kind and fits in the record; a null result
// means that the error has been noted.
const LevelField* LevelRecord::namedField(const std::string& field, LevelFieldKind kind)
{
    if (!m_layout)
    {
        fail("the record's type has no named fields (setting \"" + field + "\")");
        return nullptr;
    }
    const LevelField* at = m_layout->field(field);
    if (!at)
    {
        fail("\"" + m_layout->type + "\" has no field \"" + field + "\"");
        return nullptr;
    }
    // A word passes its bits on, so a float may be stored in it as well.
    const bool fits = at->kind == kind ||
                      (at->kind == LevelFieldKind::Word && kind == LevelFieldKind::Float);
    if (!fits)
    {
        fail("field \"" + field + "\" of \"" + m_layout->type + "\" is a " +
             levelFieldKindName(at->kind) + ", not a " + levelFieldKindName(kind));
        return nullptr;
    }
    // record() lets the caller choose a size that is smaller than the layout's: "Brush" with 60
    // bytes has no room for brushId at 72. Unlike setting by offset, this refuses instead of
    // growing the record.
    if (at->offset + 4 > m_bytes.size())
    {
        fail("field \"" + field + "\" of \"" + m_layout->type + "\" lies past the record's " +
             std::to_string(m_bytes.size()) + " bytes");
        return nullptr;
    }
    return at;
}

void LevelRecord::fail(const std::string& message)
{
    // Keeps the first message, since later ones are often consequences of it.
    if (m_error.empty())
        m_error = message;
}

// The table starts with one zero byte, so reference 0 reads as the empty text and the first real
// text lies at 1.
LevelWriter::LevelWriter() : m_strings(1, '\0') {}

uint32_t LevelWriter::text(const std::string& value)
{
    if (value.empty())
        return 0;
    // The table's size before appending is the new text's offset, and a known text keeps its old
    // one. In a fresh table "Zone" gets 1 and takes five bytes with its terminator, so the next
    // text gets 6.
    const auto [entry, added] =
        m_stringIndex.try_emplace(value, static_cast<uint32_t>(m_strings.size()));
    if (added)
    {
        m_strings.append(value);
        m_strings.push_back('\0');
    }
    return entry->second;
}

LevelRecord LevelWriter::record(const std::string& type, const std::string& name,
                                std::array<float, 3> position, std::array<float, 3> rotation,
                                uint32_t size, const std::string& version)
{
    // The order in which the two text() calls run is unspecified, so the order of the strings may
    // differ between compilers while the references stay right.
    return LevelRecord(text(type), text(name), position, rotation, size, version,
                       LevelRecordType::find(type), this);
}

LevelRecord LevelWriter::object(const std::string& type, const std::string& name,
                                std::array<float, 3> position, std::array<float, 3> rotation)
{
    const LevelRecordType* layout = LevelRecordType::find(type);
    if (!layout)
    {
        // An unknown type still yields a usable object, but its error is already set, so addRecord
        // will leave it out.
        LevelRecord unknown = record(type, name, position, rotation);
        unknown.fail("\"" + type + "\" is not an editor object type");
        return unknown;
    }
    return LevelRecord(text(type), text(name), position, rotation, layout->size, layout->version,
                       layout, this);
}

std::size_t LevelWriter::addZone(const LevelZone& zone)
{
    // m_zones and m_records grow together, and the returned index is valid for both; addRecord
    // expects it.
    m_zones.push_back(zone);
    m_records.emplace_back();
    // Intern the zone's texts now, so that the table is complete before bytes().
    text("Zone");
    text(zone.name);
    text(zone.environment);
    text(zone.fogNear);
    text(zone.fogFar);
    text(zone.sound);
    return m_zones.size() - 1;
}

bool LevelWriter::addRecord(std::size_t zone, const LevelRecord& record)
{
    if (!record.ok())
    {
        m_errors.push_back(record.error());
        std::fprintf(stderr, "LevelWriter: record left out: %s\n", record.error().c_str());
        return false;
    }
    // The bytes are copied, so later changes to the record do not reach the level. An index that
    // addZone did not return makes at() throw std::out_of_range.
    m_records.at(zone).push_back(record.bytes());
    return true;
}

void LevelWriter::addBrush(std::size_t zone, const std::string& name, uint32_t brushId,
                           std::array<float, 3> position, const std::string& renderType)
{
    LevelRecord brush = record("Brush", name, position, {0.0f, 0.0f, 0.0f}, 76);
    // Uses offsets, which cannot set an error, so addRecord's result needs no check. The fields
    // that are not set stay zero.
    brush.u32(56, text(renderType)).u32(72, brushId);
    addRecord(zone, brush);
}

void LevelWriter::addCollisionHull(std::size_t zone, const std::string& name, uint32_t brushId,
                                   std::array<float, 3> position,
                                   const std::string& collisionType)
{
    LevelRecord hull = record("CollisionHull", name, position, {0.0f, 0.0f, 0.0f}, 64);
    hull.u32(56, text(collisionType)).u32(60, brushId);
    addRecord(zone, hull);
}

std::string LevelWriter::bytes() const
{
    // The texts a zone needs were interned by addZone; look them up without adding.
    auto reference = [this](const std::string& value) -> uint32_t
    {
        const auto found = m_stringIndex.find(value);
        return found != m_stringIndex.end() ? found->second : 0;
    };
    constexpr uint32_t kZoneRecordSize = 132;
    // Four header words: word 0 gets the string table's offset, and the word at 8 points to the
    // one at 12, which in turn points to the zone table.
    std::string out(16, '\0');
    if (m_stringsFirst)
    {
        put32(out, 0, static_cast<uint32_t>(out.size()));
        out.append(m_strings);
        // Rounds up to a multiple of 4 so that the zone table starts aligned: 21 bytes become 24.
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    const uint32_t levelHeader = 12;
    put32(out, 8, levelHeader);
    const auto zoneTable = static_cast<uint32_t>(out.size());
    put32(out, levelHeader, zoneTable);
    put32(out, zoneTable, static_cast<uint32_t>(m_zones.size()));
    // Reserves one offset per zone behind the count; the slots are filled as the zone records are
    // appended.
    out.resize(zoneTable + 4 + 4 * m_zones.size(), '\0');

    std::vector<uint32_t> entries;
    for (std::size_t i = 0; i < m_zones.size(); ++i)
    {
        const LevelZone& zone = m_zones[i];
        const auto entry = static_cast<uint32_t>(out.size());
        entries.push_back(entry);
        put32(out, zoneTable + 4 + 4 * static_cast<uint32_t>(i), entry);
        std::string r(kZoneRecordSize, '\0');
        std::memcpy(r.data(), "1.1.1.1", 7);
        put32(r, 8, reference("Zone"));
        put32(r, 12, reference(zone.name));
        put32(r, 20, reference(zone.environment));
        for (int k = 0; k < 3; ++k)
        {
            put32(r, 24 + 4 * k, floatBits(zone.fogColour[k]));
            put32(r, 52 + 4 * k, floatBits(zone.ambient[k]));
            put32(r, 68 + 4 * k, floatBits(zone.light[k]));
            put32(r, 84 + 4 * k, floatBits(zone.direction[k]));
        }
        put32(r, 40, reference(zone.fogNear));
        put32(r, 48, reference(zone.fogFar));
        put32(r, 64, floatBits(zone.ambientIntensity));
        put32(r, 80, floatBits(zone.lightIntensity));
        put32(r, 100, zone.values[0]);
        put32(r, 104, zone.values[1]);
        put32(r, 116, reference(zone.sound));
        put32(r, 120, zone.soundLayers[0]);
        put32(r, 124, zone.soundLayers[1]);
        put32(r, 128, zone.extra);
        // A zone entry is one word followed by the zone record. The word stays zero for now
        // because the record lists come after the last zone record, where their offsets are not
        // yet known.
        out.append(4, '\0');
        out.append(r);
    }
    for (std::size_t i = 0; i < m_zones.size(); ++i)
    {
        const auto list = static_cast<uint32_t>(out.size());
        // Fills in the word reserved in front of the zone record.
        put32(out, entries[i], list);
        const std::vector<std::string>& records = m_records[i];
        put32(out, list, static_cast<uint32_t>(records.size()));
        // The offset table must have its full length before records are appended, as out.size()
        // then gives each record's start. With records of 44 and 76 bytes they start at list + 12
        // and list + 56.
        out.resize(list + 4 + 4 * records.size(), '\0');
        for (std::size_t j = 0; j < records.size(); ++j)
        {
            put32(out, list + 4 + 4 * static_cast<uint32_t>(j), static_cast<uint32_t>(out.size()));
            out.append(records[j]);
        }
    }
    if (!m_stringsFirst)
    {
        put32(out, 0, static_cast<uint32_t>(out.size()));
        out.append(m_strings);
    }
    return out;
}

uint32_t LevelWriter::wordAt(const std::string& bytes, uint32_t offset)
{
    // Comparing the offset first keeps the subtraction from wrapping. In 8 bytes, offset 4 is the
    // last that passes and 5 throws.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        throw std::out_of_range("LevelWriter::wordAt: the word at byte " + std::to_string(offset) +
                                " passes the " + std::to_string(bytes.size()) + " bytes");
    uint32_t value = 0;
    // Starts at the highest byte, which undoes the low-byte-first order of put32.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<uint32_t>(i)]);
    return value;
}

void LevelWriter::putWord(std::string& bytes, uint32_t offset, uint32_t value)
{
    // Grows the buffer when the word lies past its end, whereas wordAt throws there.
    put32(bytes, offset, value);
}
} // namespace tools
