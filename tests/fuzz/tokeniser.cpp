#include "base/BcTokeniser.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BrushTypesWriter.h"
#include "tools/CraftedLevels.h"
#include "tools/DispatchScriptWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Arbitrary script files read through the tokeniser: comments, continuations, aliases,
// joins, "{newline}" splits and includes, including files that include themselves or each
// other ("#a" and "#b" name the two files of each input). A read keeps within the files and
// the alias words one read may cost; the corpus starts from an include tree and from an alias
// that never settles as well as from sound scripts.

namespace
{

std::string g_folder;

// The bytes given, then tail.
void writeFile(const std::string& path, const uint8_t* data, size_t size, const char* tail)
{
    writeFuzzFile(path, std::string(reinterpret_cast<const char*>(data), size) + tail);
}

// Two sound script files made by the writers. The first starts with a blank line, whose even
// first byte leaves the self-include out. Then a file that includes itself twice, and lines
// whose alias doubles them each round.
std::vector<std::string> seeds()
{
    const std::string first = "\n" + tools::writeDispatchScript(
                                          {{"messagebatch", "", {}, {{"#parameter1", {"switch 0"}}}, {}}});
    const std::string second = tools::writeBrushTypes({{"Default", {"Export"}}}, {"// kinds"});
    return {first + std::string(1, '\0') + second, tools::craftedSelfIncludeScript(),
            tools::craftedDoublingAliasText("", 100)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    g_folder = makeFuzzScratchFolder("tokeniser");
    addDirectoryAlias("#a", (g_folder + "/a.txt").c_str());
    addDirectoryAlias("#b", (g_folder + "/b.txt").c_str());
    // Keep the logged errors off the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes up to the first zero are the first file, the rest the second.
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t firstSize = split ? static_cast<size_t>(split - data) : size;
    const bool selfInclude = size > 0 && (data[0] & 1);
    writeFile(g_folder + "/a.txt", data, firstSize, selfInclude ? "\n#include #a\n" : "");
    writeFile(g_folder + "/b.txt", split ? split + 1 : data, split ? size - firstSize - 1 : 0, "");

    BcTokeniser reader((g_folder + "/A.TXT").c_str(), size > 1 && (data[1] & 1));
    BcString text;
    while (!reader.atEnd())
    {
        const uint32_t count = reader.tokenCount();
        for (uint32_t i = 0; i <= count; ++i)
            reader.token(i, text);
        reader.lineText(text);
        if (reader.lineNumber() % 7 == 0)
            reader.setError("fuzz");
        reader.nextLine();
    }
    if (reader.filesOpened() > BcTokeniser::maxFilesPerRead ||
        reader.aliasWordsMade() > BcTokeniser::maxAliasWordsPerRead)
        std::abort();
    std::remove("error.log");
    return 0;
}
