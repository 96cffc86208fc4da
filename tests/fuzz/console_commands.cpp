#include "base/BcConsole.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CraftedLevels.h"
#include "tools/content/ContentSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Arbitrary "configure/consolecommands.txt" files read by the console as it is made, then a
// line naming the user commands run through it. The corpus starts from the generated list and
// from one whose alias doubles each line and never settles.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The generated list, and the same list under an alias that doubles each line.
    const std::string shipped = content::ContentSettings::consoleCommands();
    seedFuzzCorpus(*argc, *argv, {shipped, tools::craftedDoublingAliasText(shipped, 40)});
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile(BcConsole::kUserCommandsFile, data, size);
    {
        BcConsole console;
        std::string line;
        for (const std::vector<BcString>& command : console.userCommands())
        {
            if (command.empty())
                std::abort();
            line.append(command[0].c_str()).append(" ");
        }
        console.execute(line.substr(0, BcConsole::kMaxInputLength).c_str());
    }
    std::remove("error.log");
    return 0;
}
