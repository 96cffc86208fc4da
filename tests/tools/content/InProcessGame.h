#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScopedEnvironment;
class SteppedWindow;

// The game program's own start-up, main loop and shutdown, run in this process on a headless
// window that a test steps frame by frame: the program runs in a thread of its own and stops
// at the start of each frame's input until the test lets it go on with the keys of that frame.
// Between two frames the test may read the game's states (the program stands still then).
// Every key the test gives is kept as a window script line, so that the program itself can
// replay the run. The program's standard output is collected for the whole run.
//
// The caller sets the environment (headless video, virtual clock, ...) and the working folder
// before construction.
class InProcessGame
{
public:
    // `windowScript`: events (mouse strokes, say) the window delivers by itself at their
    // frames, in the form of a window script (ZEZOV_WINDOW_SCRIPT).
    explicit InProcessGame(const std::string& windowScript = std::string());
    // The environment of a run: headless video, no pad, no sound, the virtual clock, the lock
    // and the saves in the given folders, and no window script or frame capture of the caller's.
    static void setEnvironment(ScopedEnvironment& environment, const std::string& lockFolder,
                               const std::string& documentsFolder);
    // Closes the window and waits for the program when the test has not.
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Runs one frame with the keys given since the last one; false once the program ended.
    bool frame();
    // A key goes down or up (a virtual-key code) in the next frame.
    void keyDown(int key);
    void keyUp(int key);
    // A mouse button (0 left, 1 right, 2 middle) goes down or up, or the mouse moves by
    // (dx, dy) pixels, in the next frame.
    void mouseDown(int button);
    void mouseUp(int button);
    void mouseMove(int dx, int dy);
    // The frame the next keys go to, as a window script counts it.
    uint64_t nextFrame() const { return m_framesPumped; }

    // Closes the window in the next frame and runs the program to its end; the exit code.
    int finish();
    // The program's output (complete once finished).
    const std::string& output() const { return m_output; }
    // The keys given so far and the close, as window script lines.
    const std::string& script() const { return m_script; }

private:
    struct Key
    {
        enum class Kind
        {
            key,
            button,
            motion,
        };
        Kind kind;
        int code; // key or button
        bool down;
        int dx = 0, dy = 0;
    };
    // The program's side, at the start of each frame's input.
    void waitForTest(SteppedWindow& window);
    void runProgram();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Key> m_keys;
    bool m_programWaits = false;
    bool m_go = false;
    bool m_closing = false;
    bool m_ended = false;
    int m_exitCode = -1;
    uint64_t m_framesPumped = 0;
    std::string m_script;
    std::string m_output;
    bool m_capturing = false;
    std::string m_windowScript;
    std::thread m_program;
};
