#include "base/BcConsole.h"

#include "base/BcDisplaySystem.h"
#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "base/BcString.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsBitmapRequest.h"

namespace
{

// The one console; startConsole creates it and shutdownConsole deletes it.
BcConsole*& consolePointer()
{
    static BcConsole* console = nullptr;
    return console;
}

constexpr unsigned char kCloseCharacter = '`';

float clampUnit(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

BcConsole::BcConsole()
{
    m_backdrop.setAlpha(1.0f);
}

BcConsole* BcConsole::instance()
{
    return consolePointer();
}

// The console keeps and shows no text: the output operations have nothing to do.
void BcConsole::print(const char* /*format*/, ...) {}

void BcConsole::printAt(int32_t /*x*/, int32_t /*y*/, const char* /*format*/, ...) {}

int BcConsole::popOutputLine()
{
    return 0;
}

void BcConsole::loadBitmaps(const BcString& backdropPath, const BcString& fontPath)
{
    BcResourceManager* resources = BcResourceManager::instance();
    resources->pushLevel();
    newBitmapRequest()->setTarget(backdropPath, &m_backdropBitmap);
    newBitmapRequest()->setTarget(fontPath, &m_fontBitmap);
    resources->loadRequested();
    if (!m_backdropBitmap)
    {
        logError("Error: Could not load console backdrop %s\n", backdropPath.c_str());
        assertionFailed();
    }
    if (!m_fontBitmap)
    {
        logError("Error: Could not load console font %s\n", fontPath.c_str());
        assertionFailed();
    }
}

void startConsole(const BcString& backdropPath, const BcString& fontPath)
{
    BcConsole*& console = consolePointer();
    if (!console)
        console = new BcConsole();
    console->loadBitmaps(backdropPath, fontPath);
    console->m_backdrop.setBitmap(console->m_backdropBitmap);
    console->m_backdrop.size() = {16.0f, 16.0f};
    console->m_ready = true;
}

void shutdownConsole()
{
    BcConsole*& console = consolePointer();
    if (!console)
        return;
    console->m_ready = false;
    console->m_backdropBitmap = nullptr;
    console->m_fontBitmap = nullptr;
    console->m_backdrop.setBitmap(nullptr);
    BcResourceManager::instance()->popLevel();
    OsInputManager* input = OsInputManager::instance();
    if (input->listener() == console)
        input->setListener(nullptr);
    delete console;
    console = nullptr;
}

void BcConsole::drawIfFullScreen()
{
    if (m_displayMode != kFullScreen || !m_ready)
        return;
    BcDisplaySystem* display = BcDisplaySystem::instance();
    display->beginFrame();
    updateAndDraw();
    display->endFrame();
}

void BcConsole::updateAndDraw()
{
    m_backdrop.size() = {640.0f, 480.0f};
    if (!slide())
        return;
    fade();
    if (m_backdrop.alpha() != 0.0f)
        m_backdrop.draw({0.0f, m_position, 0.0f}, 0.0f, 0, 1, 0);
}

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
            if (m_position >= m_dropTarget)
                break;
        }
        m_position = m_dropTarget;
        takeInput();
        break;
    case kClosing:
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

void BcConsole::fade()
{
    const float alpha = m_backdrop.alpha();
    if (m_backdropShown == 1 && alpha < 1.0f)
        m_backdrop.setAlpha(clampUnit(alpha + kFadeStep));
    else if (m_backdropShown == 0 && alpha > 0.0f)
        m_backdrop.setAlpha(clampUnit(alpha - kFadeStep));
}

void BcConsole::handleEvent(const BcInputEvent& event)
{
    if (event.device() != BcInputEvent::kKeyboard || event.value() != 1.0f)
        return;
    if (event.character() == kCloseCharacter)
    {
        m_displayMode = kClosing;
        return;
    }
    BcString name;
    if (event.buttonName(name).compareNoCase("escape") == 0)
        m_displayMode = kClosing;
}
