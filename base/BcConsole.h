#pragma once

#include "base/BcInputListener.h"
#include "base/BcString.h"
#include "scene/GsSprite.h"

#include <cstdint>
#include <deque>
#include <vector>

class BcConsoleCommand;
class BcMatrix4;
class BcVector3;
class GsBitmap;

// The developer console: a drop-down panel over the game that takes the input while it is
// open. It opens full screen at start-up and slides away once the first level has loaded.
//
// Keys typed while it has the input build a command line; return runs it: its words are first
// expanded by the user commands of "configure/consolecommands.txt" (a word standing for other
// words), then the line is offered to every registered command, the latest first. Entered lines
// are kept in a history that up and down browse. Main thread only.
class BcConsole : public BcInputListener
{
public:
    enum DisplayMode : int32_t
    {
        kClosed = 0,
        kFullScreen = 1,
        kDroppedDown = 2,
        kClosing = 4,
    };
    static constexpr float kHiddenPosition = 2.0f;
    static constexpr float kSlideSpeed = 0.2f;
    static constexpr float kFadeStep = 0.1f;
    // Bytes of the input and executed-line buffers (with the terminating zero), and the most
    // characters a typed line holds.
    static constexpr uint32_t kLineBytes = 512;
    static constexpr uint32_t kMaxInputLength = 128;
    static constexpr const char* kUserCommandsFile = "configure/consolecommands.txt";
    // The font sheet is a grid of 16 x 16 character cells, code 0 top left, row by row;
    // a character is drawn kCharWidth x kCharHeight virtual-screen units.
    static constexpr uint32_t kFontGrid = 16;
    static constexpr float kCharWidth = 8.0f;
    static constexpr float kCharHeight = 16.0f;
    static constexpr const char* kPrompt = "> ";

    BcConsole();
    ~BcConsole() override;

    // The console between startConsole and shutdownConsole, else null.
    static BcConsole* instance();

    // Text output, printf style. This console shows no text: both print nothing, and both
    // may be called whether a console exists or not.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void printAt(int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Removes the oldest output line: 1, or 0 when there is none (always: nothing is kept).
    static int popOutputLine();

    // Once per frame after the state tree is drawn: slides, hands the input over, fades and
    // draws the backdrop, then the typed line and the history above it in the console font.
    void updateAndDraw();
    // While full screen: one frame of the console alone (used during start-up).
    void drawIfFullScreen();
    // Keyboard presses: typing, return, history, "`" and escape (see the key table).
    void handleEvent(const BcInputEvent& event) override;

    // Puts the command at the head of the list; the console owns it from now on.
    void registerCommand(BcConsoleCommand* command);
    // Runs the executed line: user-command expansion, then every registered command. A line
    // whose expansion would not fit the buffer is logged and not run.
    void execute();
    // Sets the executed line (cut to the buffer) and runs it.
    void execute(const char* line);
    const char* lastLine() const { return m_lastLine; }
    const char* inputLine() const { return m_inputLine; }
    uint32_t inputLength() const { return m_inputLength; }
    const std::deque<BcString>& history() const { return m_history; }
    uint32_t historyIndex() const { return m_historyIndex; }
    uint32_t scrollOffset() const { return m_scrollOffset; }
    const std::vector<std::vector<BcString>>& userCommands() const { return m_userCommands; }
    int32_t backdropShown() const { return m_backdropShown; }

    // The point through view x projection onto the screen, in pixels: 0 when it lies outside
    // the clip volume or at or behind the eye (w of 0 or below).
    static int32_t worldToScreen(const BcMatrix4& view, const BcMatrix4& projection,
                                 const BcVector3& point, float& x, float& y);

    void setDropTarget(float target) { m_dropTarget = target; }
    float dropTarget() const { return m_dropTarget; }
    int32_t displayMode() const { return m_displayMode; }
    void setDisplayMode(int32_t mode) { m_displayMode = mode; }
    // Vertical position of the panel: 0 full screen, 2 fully hidden.
    float position() const { return m_position; }
    float backdropAlpha() const { return m_backdrop.alpha(); }
    const GsSprite& backdrop() const { return m_backdrop; }
    const GsSprite& glyph() const { return m_glyph; }
    // Texture coordinates of the font cell of `code` (u0, v0 upper left, u1, v1 lower right).
    static void fontCell(uint8_t code, float& u0, float& v0, float& u1, float& v1);
    bool isReady() const { return m_ready; }

private:
    friend void startConsole(const BcString& backdropPath, const BcString& fontPath);
    friend void shutdownConsole();

    // The one console; startConsole creates it and shutdownConsole deletes it.
    static BcConsole*& slot();
    void loadBitmaps(const BcString& backdropPath, const BcString& fontPath);
    // False when the frame stops early (closed, or just finished closing).
    bool slide();
    void fade();
    void drawText();
    // True when the font bitmap has an image to take characters from.
    bool hasFontSheet() const;
    // One line of text with its left end at virtual x and its bottom at clip-space y;
    // characters past the screen's right edge are not drawn.
    void drawTextLine(const char* text, float x, float bottom);
    void takeInput();
    void loadUserCommands();
    void setInputLine(const BcString& text);
    void deleteCommands();

    int32_t m_displayMode = kFullScreen;
    GsBitmap* m_backdropBitmap = nullptr;
    GsBitmap* m_fontBitmap = nullptr;
    GsSprite m_backdrop;
    GsSprite m_glyph; // draws the font sheet's cells
    float m_position = 1.5f;
    float m_dropTarget = 0.0f;
    int32_t m_backdropShown = 1;
    bool m_ready = false;

    std::vector<std::vector<BcString>> m_userCommands;
    std::deque<BcString> m_history; // most recent first
    char m_inputLine[kLineBytes] = {};
    uint32_t m_inputLength = 0;
    char m_lastLine[kLineBytes] = {};
    BcConsoleCommand* m_commands = nullptr; // owned, most recently registered first
    uint32_t m_historyIndex = 0;
    uint32_t m_scrollOffset = 0;
};

// Creates the console (once), loads its backdrop and font into a resource level of its own
// and makes it ready. A missing texture is logged; the console works without it.
void startConsole(const BcString& backdropPath, const BcString& fontPath);
// Releases the console's resource level and deletes it.
void shutdownConsole();
