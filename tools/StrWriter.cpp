/*
 * Builds a string table from texts and serialises it through BinaryWriter, with header values that
 * a test may override.
 */
#include "tools/StrWriter.h"

#include "tools/BinaryWriter.h"

namespace tools
{

StrTable strTableOf(const std::vector<std::string>& texts)
{
    StrTable table;
    for (const std::string& text : texts)
    {
        // The offset is taken before the text is appended: "ab" and "c" give offsets 0 and 3 and a
        // block of 5 bytes.
        table.offsets.push_back(static_cast<int32_t>(table.block.size()));
        table.block += text;
        table.block.push_back('\0');
    }
    return table;
}

std::string writeStr(const StrTable& table)
{
    BinaryWriter out;
    // Zero counts as an override; a negative value selects the real size.
    out.i32(static_cast<int32_t>(table.declaredBlockSize >= 0
                                     ? table.declaredBlockSize
                                     : static_cast<int64_t>(table.block.size())));
    out.u32(static_cast<uint32_t>(table.declaredCount >= 0
                                      ? table.declaredCount
                                      : static_cast<int64_t>(table.offsets.size())));
    for (int32_t offset : table.offsets)
        out.i32(offset);
    out.raw(table.block);
    return out.bytes();
}

} // namespace tools
