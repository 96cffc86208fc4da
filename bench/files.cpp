// Files at load time: a 2,000-layer shader script through the tokeniser, and a file opened
// by its data name (another letter case, backslashes, the "_PC" variant tried first).
#include "base/BcFile.h"
#include "base/BcTokeniser.h"
#include "sys/os/PathResolver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// A scratch folder holding a script and a texture in the case the disk gives them.
class Scratch
{
public:
    Scratch()
    {
        m_path = (std::filesystem::temp_directory_path() / "zezov-bench-files-XXXXXX").string();
        if (!mkdtemp(m_path.data()))
            std::abort();
        std::filesystem::create_directories(m_path + "/Resources/Textures");
        write("Resources/Textures/Board.TGA", "x");
        std::string script = "#alias red 1 0 0\n/*\nblock comment\n*/\n";
        for (int i = 0; i < 2000; ++i)
            script +=
                "layer map #currentdir/Board.tga // trailing\n  rgbgen red ## 1 \\\n  blend one\n";
        write("Shaders/Venue.shader", script);
    }
    ~Scratch() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    void write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::FILE* file = std::fopen(full.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    std::string m_path;
};

// Every script of a level passes through the tokeniser at load time.
void tokeniseScript(benchmark::State& state)
{
    Scratch scratch;
    const std::string path = scratch.path() + "/SHADERS/venue.shader";
    int64_t lines = 0;
    for (auto _ : state)
    {
        BcTokeniser reader(path.c_str());
        while (!reader.atEnd())
        {
            ++lines;
            reader.nextLine();
        }
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(tokeniseScript);

// Data names differ from the disk in case and slashes, and every read tries "_PC" first.
void openByDataName(benchmark::State& state)
{
    Scratch scratch;
    const std::string path = scratch.path() + "\\resources\\textures\\board.tga";
    for (auto _ : state)
        benchmark::DoNotOptimize(fileExists(path.c_str()));
}
BENCHMARK(openByDataName);

} // namespace
