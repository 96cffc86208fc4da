#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The game program of the build folder.
std::string gameProgramPath();
// The sample content writer of the build folder: `zezov_content <output folder>`.
std::string contentProgramPath();

// The real game program, started headless in a folder of its own with its output (standard
// output and standard error) collected: no pad, silent audio, the lock file in `lockFolder`;
// `extraEnvironment` entries override ("NAME=value") or unset ("NAME"). How much of the
// engine's log it prints is the folder's "Game.ini"'s to say (BcSuppressPrintf). Killed when
// it is still running at destruction.
class GameProgram
{
public:
    GameProgram(const std::string& folder, const std::string& lockFolder,
                const std::vector<std::string>& extraEnvironment);
    // Another program of the build folder (a tool such as the content writer) with its
    // arguments, started and collected the same way.
    GameProgram(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& folder, const std::string& lockFolder,
                const std::vector<std::string>& extraEnvironment);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    bool started() const { return m_pid > 0 && m_out >= 0; }
    // Reads output until `text` appears or `seconds` pass; true when it appeared.
    bool waitFor(const std::string& text, int seconds);
    // Reads output until the program closes it or `seconds` pass; true when it closed it
    // (the program has ended or is ending).
    bool endsWithin(int seconds);
    // Reads the rest of the output and returns the exit code (-1 when killed by a signal).
    int wait();
    void signal(int number);
    const std::string& output() const { return m_output; }

private:
    bool readSome(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_waited = false;
    std::string m_output;
};

// The lines of a program's output `text` that carry `marker`, in order.
std::vector<std::string> linesWith(const std::string& text, const std::string& marker);

// True when the lines appear in `text` in this order.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& lines);

// A frame the headless presenter wrote: 24-bit BMP rows, bottom row first.
struct CapturedFrame
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, top row first

    bool read(const std::string& path);
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
    // Pixels of `colour` in the rectangle [x0, x1) x [y0, y1).
    int count(uint32_t colour, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const;
};
