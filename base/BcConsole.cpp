/*
 * Turns key presses into command lines, runs them, and slides and draws the console panel.
 * handleEvent edits m_inputLine and changes settings such as m_displayMode; the next updateAndDraw
 * acts on these, with slide moving the panel and deciding who receives input before fade and
 * drawText use the result. A line is run from m_lastLine, a separate buffer, so expanding user
 * commands leaves the typed text as it was. startConsole must come first, since it creates the
 * instance and loads the bitmaps; shutdownConsole detaches everything that refers to them before
 * releasing them.
 */
#include "base/BcConsole.h"

#include "base/BcConsoleCommand.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcResourceManager.h"
#include "base/BcString.h"
#include "base/BcTokeniser.h"
#include "base/BcVector3.h"
#include "base/BcVector4.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "render/RcLayerMap.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcTexture.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsGraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr unsigned char kCloseCharacter = '`';
constexpr unsigned char kReturnCharacter = '\r';
constexpr unsigned char kTabCharacter = '\t';

// Copies text into a fixed buffer of `size` bytes, cut to fit; returns the length copied.
uint32_t copyBounded(char* buffer, uint32_t size, const char* text)
{
    // One byte is kept back for the terminating zero, so size must be at least 1: with 0 the
    // subtraction would wrap to a huge bound. A size of 129 copies at most 128 characters.
    const uint32_t length =
        static_cast<uint32_t>(std::min<size_t>(std::strlen(text), size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return length;
}

float clampUnit(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

BcConsole::BcConsole()
{
    // Full opacity matches the initial m_backdropShown of 1, so fade has nothing to do until tab
    // is pressed.
    m_backdrop.setAlpha(1.0f);
    loadUserCommands();
}

BcConsole::~BcConsole()
{
    deleteCommands();
}

// Each line of the file becomes one word list: the first word is the one to look for, the rest
// replace it. A line "a b c" makes "a" stand for "b c", and a line with a single word makes that
// word vanish from commands.
void BcConsole::loadUserCommands()
{
    if (!fileExists(kUserCommandsFile))
        return;
    for (BcTokeniser tokeniser(kUserCommandsFile); !tokeniser.atEnd(); tokeniser.nextLine())
    {
        std::vector<BcString> words;
        for (uint32_t i = 0; i < tokeniser.tokenCount(); ++i)
            words.push_back(tokeniser.token(i));
        // Blank lines are dropped here because execute reads element 0 of every list without
        // checking its size.
        if (!words.empty())
            m_userCommands.push_back(std::move(words));
    }
}

void BcConsole::deleteCommands()
{
    while (m_commands)
    {
        // The link lives inside the command, so it has to be read before the delete.
        BcConsoleCommand* next = m_commands->next;
        delete m_commands;
        m_commands = next;
    }
}

void BcConsole::execute(const char* line)
{
    copyBounded(m_lastLine, kLineBytes, line ? line : "");
    execute();
}

// Builds the expanded line in a string, writes it back to m_lastLine and offers it to the whole
// command list. With a user command "a b c", the line "a x" becomes "b c x ". Replacement words
// are not looked up again, so a user command cannot expand into another one or loop.
void BcConsole::execute()
{
    // Expand the user commands' words into the line.
    std::vector<BcString> words;
    BcString(m_lastLine).splitWords(words);
    std::string expanded;
    for (const BcString& word : words)
    {
        const std::vector<BcString>* replacement = nullptr;
        // The first match in file order wins, ignoring case; a later definition of the same word
        // is not reached.
        for (const auto& command : m_userCommands)
            if (command[0].equalsNoCase(word))
            {
                replacement = &command;
                break;
            }
        if (replacement)
            for (size_t i = 1; i < replacement->size(); ++i)
                expanded.append((*replacement)[i].c_str()).append(" ");
        else
            expanded.append(word.c_str()).append(" ");
    }
    // The blank added after every word counts too. 511 characters still fit beside the terminating
    // zero; 512 are refused whole, since a cut line could run as a different command.
    if (expanded.size() >= kLineBytes)
    {
        logMessage("BcConsole: the expanded command line is longer than %u characters and was "
                   "not run",
                   kLineBytes - 1);
        m_lastLine[0] = '\0';
        return;
    }
    copyBounded(m_lastLine, kLineBytes, expanded.c_str());
    // Commands answer through print, which shows nothing: the log keeps what was run.
    logMessage("BcConsole: running \"%s\"", m_lastLine);

    bool handled = false;
    // The loop does not stop at the first command that accepts, so several may act on one line.
    // Their tokens point into m_lastLine, which therefore has to stay unchanged while they are
    // read. A line without words counts as handled and draws no complaint.
    for (BcConsoleCommand* command = m_commands; command; command = command->next)
    {
        command->tokenise(m_lastLine);
        if (command->tokenCount() == 0 || command->execute(*this) != 0)
            handled = true;
    }
    if (!handled)
        print("|4294901760Unknown Command");
}

int32_t BcConsole::worldToScreen(const BcMatrix4& view, const BcMatrix4& projection,
                                 const BcVector3& point, float& x, float& y)
{
    // Points are row vectors here: the view applies first, then the projection, and m[3] holds the
    // translation.
    const BcMatrix4& m = view.multiply(projection);
    const float c[4] = {
        point.x * m[0].x + point.y * m[1].x + point.z * m[2].x + m[3].x,
        point.x * m[0].y + point.y * m[1].y + point.z * m[2].y + m[3].y,
        point.x * m[0].z + point.y * m[1].z + point.z * m[2].z + m[3].z,
        point.x * m[0].w + point.y * m[1].w + point.z * m[2].w + m[3].w,
    };
    // At or behind the eye there is no screen position.
    const float w = c[3];
    // Written as a negated comparison so that a NaN is rejected as well; the range test below does
    // the same. x and y are left untouched whenever 0 is returned.
    if (!(w > 0.0f))
        return 0;
    for (int i = 0; i < 3; ++i)
        if (!(c[i] >= -w && c[i] <= w))
            return 0;
    GsGraphics* graphics = GsGraphics::instance();
    // Dividing by w gives -1 to 1, which is mapped to 0 up to the screen size. On a screen 640
    // wide, 0.5 becomes 1.5 * 0.5 * 640 = 480. y is flipped because clip space points up while
    // pixel rows count down.
    x = (c[0] / w + 1.0f) * 0.5f * static_cast<float>(graphics->screenWidth());
    y = (1.0f - c[1] / w) * 0.5f * static_cast<float>(graphics->screenHeight());
    return 1;
}


void BcConsole::loadBitmaps(const BcString& backdropPath, const BcString& fontPath)
{
    BcResourceManager* resources = BcResourceManager::instance();
    // The level opened here is the one shutdownConsole pops. Both requests are queued first and
    // filled by the single loadRequested call, so the bitmap pointers mean nothing until it
    // returns.
    resources->pushLevel();
    newBitmapRequest()->setTarget(&m_backdropBitmap, backdropPath);
    newBitmapRequest()->setTarget(&m_fontBitmap, fontPath);
    resources->loadRequested();
    if (!m_backdropBitmap)
    {
        reportMissingAsset(BcMissingAssetReport::kTexture, backdropPath.c_str(), "BcConsole");
        assertionFailed();
    }
    if (!m_fontBitmap)
    {
        reportMissingAsset(BcMissingAssetReport::kTexture, fontPath.c_str(), "BcConsole");
        assertionFailed();
    }
}

void startConsole(const BcString& backdropPath, const BcString& fontPath)
{
    // A reference to the static pointer, so assigning to it sets what instance() returns.
    BcConsole*& console = BcConsole::slot();
    if (!console)
        console = new BcConsole();
    console->loadBitmaps(backdropPath, fontPath);
    console->m_backdrop.setBitmap(console->m_backdropBitmap);
    console->m_backdrop.size() = {16.0f, 16.0f};
    // Set last, because drawIfFullScreen takes it as leave to draw with the bitmaps.
    console->m_ready = true;
}

void shutdownConsole()
{
    BcConsole*& console = BcConsole::slot();
    if (!console)
        return;
    // The sprites and pointers let go of the bitmaps before popLevel releases the level that holds
    // them.
    console->m_ready = false;
    console->m_backdropBitmap = nullptr;
    console->m_fontBitmap = nullptr;
    console->m_backdrop.setBitmap(nullptr);
    console->m_glyph.setBitmap(nullptr);
    BcResourceManager::instance()->popLevel();
    OsInputManager* input = OsInputManager::instance();
    // The input manager must not keep a pointer to the deleted console. Another listener is left
    // in place.
    if (input->listener() == console)
        input->setListener(nullptr);
    delete console;
    console = nullptr;
}

void BcConsole::drawIfFullScreen()
{
    if (m_displayMode != kFullScreen || !m_ready)
        return;
    // updateAndDraw opens no frame itself, so this start-up path supplies one around it.
    BcDisplaySystem* display = BcDisplaySystem::instance();
    display->beginFrame();
    updateAndDraw();
    display->endFrame();
}

void BcConsole::updateAndDraw()
{
    // The console draws in a view of its own over the whole screen.
    RcView* view = RcShaderManager::instance()->newView();
    view->viewport = RcViewport();
    view->projection.setIdentity();
    view->view.setIdentity();
    m_backdrop.size() = {640.0f, 480.0f};
    // Runs before any drawing so that the panel and text use this frame's position; a closed
    // console stops here.
    if (!slide())
        return;
    // The panel goes over whatever the frame holds, so it takes a fresh view that clears the
    // depth the screens before it wrote: nothing of theirs can hide the panel or its text.
    RcShaderManager::newViewPending = 1;
    RcView* panel = RcShaderManager::instance()->newView();
    panel->viewport = RcViewport();
    panel->projection.setIdentity();
    panel->view.setIdentity();
    panel->clearDepth = 1;
    // Fading comes before the alpha test, so a backdrop returning from 0 is visible in the same
    // frame. At alpha 0 just the backdrop is skipped and the text is still drawn.
    fade();
    if (m_backdrop.alpha() != 0.0f)
        m_backdrop.draw({0.0f, m_position, 0.0f}, 0.0f, 0, 1, 0);
    drawText();
}

// Code 65 lies in column 1, row 4, which gives u from 0.0625 to 0.125 and v from 0.75 down to
// 0.6875.
void BcConsole::fontCell(uint8_t code, float& u0, float& v0, float& u1, float& v1)
{
    const float cell = 1.0f / static_cast<float>(kFontGrid);
    const float column = static_cast<float>(code % kFontGrid);
    const float row = static_cast<float>(code / kFontGrid);
    // The sheet's top row is at v = 1.
    u0 = column * cell;
    u1 = u0 + cell;
    v0 = 1.0f - row * cell;
    v1 = v0 - cell;
}

bool BcConsole::hasFontSheet() const
{
    // A sheet whose image is missing would draw every character as a solid block.
    const RcShader* shader = m_fontBitmap ? m_fontBitmap->currentShader() : nullptr;
    if (!shader || shader->layerCount() == 0)
        return false;
    const RcLayerMap* map = shader->layerAt(0)->currentMapEntry();
    return map && map->texture && map->texture->texture();
}

void BcConsole::drawText()
{
    m_glyph.setBitmap(m_fontBitmap);
    if (!hasFontSheet())
        return;
    // The typed line sits on the panel's lower edge, the history above it, most recent first,
    // as far up as the panel reaches on the screen.
    const float lineHeight = kCharHeight / 240.0f;
    // Clip space is 2 high for 480 virtual units, so a 16-unit line takes 16 / 240, about 0.067.
    // At position 0 the typed line starts half a line above the bottom edge, at about -0.967,
    // leaving room for 28 history entries.
    float bottom = m_position - 1.0f + 0.5f * lineHeight;
    char line[kLineBytes + 8];
    std::snprintf(line, sizeof line, "%s%s", kPrompt, m_inputLine);
    drawTextLine(line, kCharWidth, bottom);
    for (const BcString& entry : m_history)
    {
        bottom += lineHeight;
        if (bottom + lineHeight > 1.0f || bottom + lineHeight > m_position + 1.0f)
            break;
        // Starting at 24 units lines the entries up with the typed text, which follows a
        // two-character prompt that starts at 8.
        drawTextLine(entry.c_str(), kCharWidth + 2.0f * kCharWidth, bottom);
    }
}

void BcConsole::drawTextLine(const char* text, float x, float bottom)
{
    const float top = bottom + kCharHeight / 240.0f;
    const float width = kCharWidth / 320.0f;
    float left = x / 320.0f - 1.0f;
    constexpr float kTextDepth = 0.05f;
    for (const char* p = text; *p && left + width <= 1.0f; ++p, left += width)
    {
        // The cast keeps codes above 127 positive; a signed char would give a negative cell.
        // Blanks draw nothing but still advance, as the step is in the loop header.
        const uint8_t code = static_cast<uint8_t>(*p);
        if (code == ' ')
            continue;
        float u0, v0, u1, v1;
        fontCell(code, u0, v0, u1, v1);
        m_glyph.texCoord(0) = {u0, v0};
        m_glyph.texCoord(1) = {u1, v0};
        m_glyph.texCoord(2) = {u0, v1};
        m_glyph.texCoord(3) = {u1, v1};
        // Corners go upper left, upper right, lower left, lower right, the same order as the four
        // texture coordinates above.
        m_glyph.drawCorners({left, top, kTextDepth}, {left + width, top, kTextDepth},
                            {left, bottom, kTextDepth}, {left + width, bottom, kTextDepth}, 0, 0);
    }
}

// Moves the panel one step per call, so its speed follows the frame rate. Larger positions are
// higher up: opening subtracts from m_position, closing adds to it.
bool BcConsole::slide()
{
    switch (m_displayMode)
    {
    case kClosed:
        m_position = kHiddenPosition;
        return false;
    case kFullScreen:
        m_position = 0.0f;
        takeInput();
        break;
    case kDroppedDown:
        // The console takes the input once the panel has reached its stop.
        if (m_position > m_dropTarget)
        {
            m_position -= kSlideSpeed;
            // A step that passes the target falls through and is snapped to it at once; one that
            // lands exactly on it takes the input on the next call.
            if (m_position >= m_dropTarget)
                break;
        }
        m_position = m_dropTarget;
        takeInput();
        break;
    case kClosing:
        // Input goes back to the action map from the first closing frame, while the panel is still
        // sliding away.
        OsInputManager::instance()->setListener(OsActionMap::instance());
        if (m_position < kHiddenPosition)
        {
            m_position += kSlideSpeed;
            break;
        }
        m_position = kHiddenPosition;
        m_displayMode = kClosed;
        return false;
    default:
        break;
    }
    return true;
}

void BcConsole::takeInput()
{
    OsInputManager::instance()->setListener(this);
}

// Moves the alpha a tenth per frame towards the state tab selected, so a full fade takes about ten
// frames; the clamp absorbs rounding at either end.
void BcConsole::fade()
{
    const float alpha = m_backdrop.alpha();
    if (m_backdropShown == 1 && alpha < 1.0f)
        m_backdrop.setAlpha(clampUnit(alpha + kFadeStep));
    else if (m_backdropShown == 0 && alpha > 0.0f)
        m_backdrop.setAlpha(clampUnit(alpha - kFadeStep));
}

void BcConsole::setInputLine(const BcString& text)
{
    // Recalled text is held to the same 128 characters as typed text, and m_inputLength is updated
    // with it so that typing and backspace carry on at its end.
    m_inputLength = copyBounded(m_inputLine, kMaxInputLength + 1, text.c_str());
}

// Accepts keyboard events whose value is exactly 1. The special characters are tested before the
// printable range because the closing key is itself printable and would otherwise be typed. Keys
// with a character code below 32 that is not return or tab are told apart by name.
void BcConsole::handleEvent(const BcInputEvent& event)
{
    if (event.device() != BcInputEvent::kKeyboard || event.value() != 1.0f)
        return;
    const unsigned char character = event.character();
    if (character == kCloseCharacter)
    {
        m_displayMode = kClosing;
        return;
    }
    if (character == kReturnCharacter)
    {
        print("|4278255615%s", m_inputLine);
        // The typed form is stored, not the expanded one, so recalling a line expands it afresh.
        m_history.push_front(BcString(m_inputLine));
        copyBounded(m_lastLine, kLineBytes, m_inputLine);
        execute();
        m_inputLine[0] = '\0';
        m_inputLength = 0;
        return;
    }
    if (character == kTabCharacter)
    {
        m_backdropShown = m_backdropShown ? 0 : 1;
        return;
    }
    // Control characters never enter the line.
    if (character >= 32)
    {
        if (m_inputLength < kMaxInputLength)
        {
            m_inputLine[m_inputLength++] = static_cast<char>(character);
            m_inputLine[m_inputLength] = '\0';
        }
        return;
    }
    BcString name;
    event.buttonName(name);
    const uint32_t entries = static_cast<uint32_t>(m_history.size());
    if (name.compareNoCase("escape") == 0)
        m_displayMode = kClosing;
    else if (name.compareNoCase("up") == 0)
    {
        // Index 0 means no entry is selected and n means m_history[n - 1]. With two entries,
        // repeated presses of up give 1, 2, 2; down then gives 1 and 0, and 0 clears the line.
        m_historyIndex = std::min(m_historyIndex + 1, entries);
        if (m_historyIndex != 0)
            setInputLine(m_history[m_historyIndex - 1]);
    }
    else if (name.compareNoCase("down") == 0)
    {
        if (m_historyIndex != 0)
            --m_historyIndex;
        if (m_historyIndex != 0 && m_historyIndex <= entries)
            setInputLine(m_history[m_historyIndex - 1]);
        else
            setInputLine(BcString());
    }
    else if (name.compareNoCase("home") == 0)
        setInputLine(BcString());
    else if (name.compareNoCase("pgdn") == 0)
        m_scrollOffset = m_scrollOffset > 3 ? m_scrollOffset - 3 : 0;
    else if (name.compareNoCase("pgup") == 0)
    {
        // No output lines are kept, so the bound (lines - 1, without sign) never stops it.
        const uint32_t bound = 0u - 1u;
        for (int i = 0; i < 3 && m_scrollOffset < bound; ++i)
            ++m_scrollOffset;
    }
    else if (name.compareNoCase("backspace") == 0)
    {
        if (m_inputLength > 0)
            m_inputLine[--m_inputLength] = '\0';
    }
}
