#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A localised string table as the ".str" file lays it out: a block of texts and the offset
// of each item in it. Items may share bytes and come in any order: only the offsets say
// where each one starts.
struct StrTable
{
    std::string block;
    std::vector<int32_t> offsets;
    // Header values to write instead of the true ones (negative: the true ones), for
    // fixtures that lie about their sizes.
    int64_t declaredBlockSize = -1;
    int64_t declaredCount = -1;
};

// The table whose items are `texts`, each followed by its NUL, one after another.
StrTable strTableOf(const std::vector<std::string>& texts);

// The file bytes: i32 block size, u32 count, the offsets, then the block.
std::string writeStr(const StrTable& table);

} // namespace tools
