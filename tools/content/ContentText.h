#pragma once

#include <array>
#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The string tables, one ".str" file per table and language under "Strings/": texts are
// written here in UTF-8 and stored in Latin-1, the encoding the game's fonts cover.
class ContentText
{
public:
    // Languages 1 to 6 in order: English, French, Italian, German, Spanish, Dutch.
    static constexpr int kLanguages = 6;
    // One item in the six languages; a null text repeats the English one.
    using Item = std::array<const char*, kLanguages>;

    // False when a text holds a character Latin-1 lacks (named on stderr).
    static bool write(ContentOutput& out);

    // Writes "Strings/<name>_eng.str" ... "_dut.str" (Italian "_itl"); false as above.
    static bool writeTable(ContentOutput& out, const std::string& name,
                           const std::vector<Item>& items);
    // The Latin-1 bytes of UTF-8 text; false when a character has no Latin-1 byte.
    static bool toLatin1(const std::string& utf8, std::string& latin1);
};

} // namespace content
