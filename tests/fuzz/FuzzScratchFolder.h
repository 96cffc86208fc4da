#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// Runs a fuzzer inside a scratch folder of its own: the readers log every refused input to
// "error.log" in the working directory, which would otherwise grow by megabytes a second in
// the build folder. Called from LLVMFuzzerInitialize, before libFuzzer reads its arguments:
// corpus folders given as relative paths are made absolute, and crash artifacts still go to
// the folder the fuzzer was started in. The log's output to stdout is dropped as well.
inline void enterFuzzScratchFolder(int* argc, char*** argv)
{
    namespace fs = std::filesystem;
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    static std::string scratch;

    const fs::path started = fs::current_path();
    bool artifactsPlaced = false;
    for (int i = 0; i < *argc; ++i)
    {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-')
            arg = fs::absolute(arg).string();
        artifactsPlaced = artifactsPlaced || arg.rfind("-artifact_prefix=", 0) == 0 ||
                          arg.rfind("-exact_artifact_path=", 0) == 0;
        arguments.push_back(arg);
    }
    if (!artifactsPlaced)
        arguments.push_back("-artifact_prefix=" + started.string() + "/");
    for (std::string& arg : arguments)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();

    std::string pattern = (fs::temp_directory_path() / "zezov-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
        std::abort();
    scratch = pattern;
    std::atexit(
        []
        {
            std::error_code ignored;
            fs::remove_all(scratch, ignored);
        });
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
}
