#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Writes bytes to path, making its folders first. A file that cannot be written is left out:
// the reader under test then meets a missing file, which it must survive as well.
inline void writeFuzzFile(const std::string& path, const std::string& bytes)
{
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The fuzzer's input as it stands, written to path.
inline void writeFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    writeFuzzFile(path, std::string(reinterpret_cast<const char*>(data), size));
}

// Writes each seed into every corpus folder among the fuzzer's arguments (options start with
// '-') where a file of that name is missing, so that a short run starts from sound files.
// One seed is named "seed-valid", several "seed-0", "seed-1" and on.
inline void seedFuzzCorpus(int argc, char** argv, const std::vector<std::string>& seeds)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], error))
            continue;
        for (size_t k = 0; k < seeds.size(); ++k)
        {
            const std::string name = seeds.size() == 1 ? "seed-valid" : "seed-" + std::to_string(k);
            const std::string path = std::string(argv[i]) + "/" + name;
            if (!std::filesystem::exists(path, error))
                writeFuzzFile(path, seeds[k]);
        }
    }
}

inline void seedFuzzCorpus(int argc, char** argv, const std::string& seed)
{
    seedFuzzCorpus(argc, argv, std::vector<std::string>{seed});
}

// The fuzzer's bytes as text, except that 0xFF followed by a byte n stands for the word
// words[n % count] with a blank after it: the fuzzer reaches a format's keywords at once
// instead of guessing them letter by letter.
template <size_t count>
std::string expandFuzzWords(const uint8_t* data, size_t size, const char* const (&words)[count])
{
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0xFF && i + 1 < size)
        {
            text += words[data[++i] % count];
            text += ' ';
        }
        else
            text += static_cast<char>(data[i]);
    }
    return text;
}
