#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// A new folder "zezov-fuzz-<name>-XXXXXX" in the temporary directory, removed with its contents
// when the fuzzer exits normally (libFuzzer ends its runs through exit()).
inline std::string makeFuzzScratchFolder(const char* name)
{
    namespace fs = std::filesystem;
    static std::vector<std::string> folders;
    std::string pattern =
        (fs::temp_directory_path() / (std::string("zezov-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    if (folders.empty())
        std::atexit(
            []
            {
                std::error_code ignored;
                for (const std::string& folder : folders)
                    fs::remove_all(folder, ignored);
            });
    folders.push_back(pattern);
    return pattern;
}

// Runs a fuzzer inside a scratch folder of its own: the readers log every refused input to
// "error.log" in the working directory, which would otherwise grow by megabytes a second in
// the build folder. Called from LLVMFuzzerInitialize, before libFuzzer reads its arguments:
// corpus folders given as relative paths are made absolute, and crash artifacts still go to
// the folder the fuzzer was started in. The log's output to stdout is dropped as well.
// `defaults` are libFuzzer options placed before the given ones, which override them.
inline void enterFuzzScratchFolder(int* argc, char*** argv,
                                   const std::vector<std::string>& defaults = {})
{
    namespace fs = std::filesystem;
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;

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
        if (i == 0)
            arguments.insert(arguments.end(), defaults.begin(), defaults.end());
    }
    if (!artifactsPlaced)
        arguments.push_back("-artifact_prefix=" + started.string() + "/");
    for (std::string& arg : arguments)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();

    if (chdir(makeFuzzScratchFolder("reader").c_str()) != 0)
        std::abort();
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
}
