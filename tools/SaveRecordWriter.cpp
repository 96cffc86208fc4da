/*
 * Builds the bytes of one save record, in tournament or career form, out of fields that tests may
 * set to any value. writeSaveRecord sizes a string for the kind, fills it with the unwritten byte,
 * then lets the put helpers overwrite words at fixed offsets. The helpers write in place and never
 * grow the string, so the size chosen first must cover every offset. Both kinds share bytes 0 to
 * 67 and part at 68, where the body starts.
 */
#include "tools/SaveRecordWriter.h"

#include <cstring>

namespace tools
{

namespace
{

void putInt(std::string& out, std::size_t at, int32_t value)
{
    // The shifts work on an unsigned copy, lowest byte first: -2 becomes 0xFFFFFFFE and is stored
    // as FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void putFloat(std::string& out, std::size_t at, float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern rather than converting the number: 0.5f is 0x3F000000, stored as 00
    // 00 00 3F.
    std::memcpy(&bits, &value, sizeof bits);
    putInt(out, at, static_cast<int32_t>(bits));
}

void putText(std::string& out, std::size_t at, std::size_t field, const std::string& text)
{
    for (std::size_t i = 0; i < field; ++i)
        out[at + i] = i < text.size() ? text[i] : '\0';
}

void putEvent(std::string& out, std::size_t at, const SaveEventRecord& event)
{
    putInt(out, at, event.type);
    putInt(out, at + 4, event.currentRound);
    for (std::size_t i = 0; i < event.order.size(); ++i)
        putInt(out, at + 8 + 4 * i, event.order[i]);
}

void putCareer(std::string& out, const SaveCareerBody& career)
{
    putInt(out, 68, career.currentEvent);
    putInt(out, 72, career.seasonsCompleted);
    putInt(out, 76, career.prizeMoney);
    for (std::size_t r = 0; r < career.ranking.size(); ++r)
    {
        // A row is 48 bytes: player at 0, ten points at 4 to 43, total at 44. Eleven rows run from
        // 80 to 607, so the events start at 608, and five of them end where the flags start at
        // 848.
        const std::size_t at = 80 + 48 * r;
        const SaveRankingRow& row = career.ranking[r];
        putInt(out, at, row.player);
        for (std::size_t c = 0; c < row.points.size(); ++c)
            putInt(out, at + 4 + 4 * c, row.points[c]);
        putInt(out, at + 44, row.total);
    }
    for (std::size_t e = 0; e < career.events.size(); ++e)
        putEvent(out, 608 + 48 * e, career.events[e]);
    for (std::size_t i = 0; i < career.flags.size(); ++i)
        putInt(out, 848 + 4 * i, career.flags[i]);
}

} // namespace

SaveCareerBody::SaveCareerBody()
{
    for (std::size_t r = 0; r < ranking.size(); ++r)
        ranking[r].player = static_cast<int32_t>(r);
    for (std::size_t e = 0; e < events.size(); ++e)
        events[e].type = static_cast<int32_t>(e);
}

std::size_t saveRecordSize(int32_t kind)
{
    return kind == SaveRecordText::kCareer ? SaveRecordText::kCareerSize
                                           : SaveRecordText::kTournamentSize;
}

std::string saveRecordFileName(int32_t kind)
{
    return kind == SaveRecordText::kCareer ? "KVDCAREER" : "KVDTOURNA";
}

std::string writeSaveRecord(const SaveRecordText& record)
{
    const std::size_t size = saveRecordSize(record.kind);
    std::string out(size, static_cast<char>(record.unwrittenFill));
    for (std::size_t i = 0; i < record.volumes.size(); ++i)
        putFloat(out, 4 * i, record.volumes[i]);
    putInt(out, 20, record.controlScheme);
    putInt(out, 24, record.timerFlag);
    putText(out, 28, 12, record.shaderName);
    putText(out, 40, 20, record.name);
    putInt(out, 60, record.optionWord1);
    putInt(out, 64, record.optionWord2);
    if (record.kind == SaveRecordText::kCareer)
        putCareer(out, record.career);
    else
        putEvent(out, 68, record.event);
    // The trailer is counted from the end: 144 - 16 = 128 for a tournament, 904 - 16 = 888 for a
    // career, just past the last flag.
    putInt(out, size - 16, static_cast<int32_t>(record.checkWord));
    // Resizing comes last, since the writes above need the full record to be there.
    if (record.fileSize >= 0)
        out.resize(static_cast<std::size_t>(record.fileSize), '\0');
    return out;
}

} // namespace tools
