#pragma once

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "render/RcDevice.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/os/HighResolutionClock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// The headless renderer a rendering benchmark draws with, the device on one core, working in
// a scratch folder of its own with the log silenced. Declared before a fixture's other
// members, it outlives them: the fixture drops what it holds of the renderer's resources in
// its own destructor, then the renderer goes down and the folder is removed.
class BenchRenderer
{
public:
    // Without `device` the renderer is not started: what is drawn is only queued, which
    // measures the game's own work apart from the drawing.
    BenchRenderer(int width, int height, bool device = true)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zezov-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        setLogSuppressed(1);

        if (!device)
            return;
        RcRenderer::instance()->init(nullptr, width, height, 0, 0, 1, 0, 0);
        RcDevice::instance()->device()->setWorkerCount(0);
    }

    ~BenchRenderer()
    {
        RcShaderManager::destroyInstance();
        RcRenderer::instance()->shutdown();
        RcRenderer::destroyInstance();
        RcTextureManager::destroyInstance();
        RcDevice::destroyInstance();
        setLogSuppressed(0);
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    BenchRenderer(const BenchRenderer&) = delete;
    BenchRenderer& operator=(const BenchRenderer&) = delete;

    // Writes bytes to path in the scratch folder, making its folders first.
    static void writeFile(const std::string& path, const std::string& bytes)
    {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        if (std::FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }

    // The bytes of the file at path; empty when it cannot be read.
    static std::string readFile(const std::string& path)
    {
        std::string bytes;
        if (std::FILE* file = std::fopen(path.c_str(), "rb"))
        {
            char buffer[4096];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, got);
            std::fclose(file);
        }
        return bytes;
    }

    // Moves the virtual clock on by `seconds` and steps the frame clock: one frame of a run on
    // the virtual clock.
    static void advanceClock(double seconds)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

private:
    std::string m_folder;
    std::filesystem::path m_previous;
};
