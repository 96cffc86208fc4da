/*
 * Builds the screens, which all work on one shared MemcardSettings, and drives them as a state
 * machine. beginSave or beginLoad enters the check screen, sets the direction flags and describes
 * the record. Each update then refreshes the card status, passes it to the current screen and acts
 * on the id it answers. Screens refer to one another only by id, so a replacement from setScreen
 * takes part without further wiring.
 */
#include "game/frontend/MemcardDialog.h"

#include "base/BcLog.h"
#include "game/frontend/MemcardCheckScreen.h"
#include "game/frontend/MemcardFormatScreen.h"
#include "game/frontend/MemcardLoadScreen.h"
#include "game/frontend/MemcardMessageScreen.h"
#include "game/frontend/MemcardOverwriteScreen.h"
#include "game/frontend/MemcardPrepareScreen.h"
#include "game/frontend/MemcardSaveCheckScreen.h"
#include "game/frontend/MemcardSaveLookupScreen.h"
#include "game/frontend/MemcardWriteScreen.h"
#include "game/frontend/SaveLoadState.h"
#include "platform/OsMemorycardPs2.h"
#include "scene/GsVisManager.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int32_t kNoText = MemcardScreen::kNoText;

} // namespace

MemcardDialog::MemcardDialog(MemcardFileLayer* files)
{
    // The caller's layer is used up to the destructor's end() call, so it must outlive the
    // dialogue.
    m_settings.files = files ? files : &m_defaultFiles;
    auto add = [this](MemcardScreen* screen) { m_screens.emplace_back(screen); };
    MemcardSettings& s = m_settings;
    add(new MemcardCheckScreen(s));
    add(new MemcardSaveLookupScreen(s));
    // The final true hides the choices on entry. This screen needs it because the format screen
    // can jump here while its question is still showing them.
    add(new MemcardMessageScreen(s, MemcardScreen::kNoCardScreen, MemcardScreen::kUnusableText,
                                 MemcardScreen::kContinueText, kNoText, true));
    add(new MemcardMessageScreen(s, MemcardScreen::kNoRoomScreen, MemcardScreen::kNoRoomText,
                                 MemcardScreen::kFreeSpaceText, MemcardScreen::kContinueText,
                                 false));
    add(new MemcardOverwriteScreen(s));
    add(new MemcardLoadScreen(s));
    add(new MemcardMessageScreen(s, MemcardScreen::kLoadDoneScreen, MemcardScreen::kLoadedText,
                                 MemcardScreen::kContinueText, kNoText, false));
    add(new MemcardMessageScreen(s, MemcardScreen::kLoadFailedScreen,
                                 MemcardScreen::kLoadFailedText, MemcardScreen::kContinueText,
                                 kNoText, false));
    add(new MemcardMessageScreen(s, MemcardScreen::kNoRecordScreen, MemcardScreen::kNoRecordText,
                                 MemcardScreen::kSaveFirstText, MemcardScreen::kContinueText,
                                 false));
    add(new MemcardSaveCheckScreen(s));
    add(new MemcardPrepareScreen(s));
    add(new MemcardWriteScreen(s));
    add(new MemcardMessageScreen(s, MemcardScreen::kSaveDoneScreen, MemcardScreen::kSavedText,
                                 MemcardScreen::kContinueText, kNoText, false));
    add(new MemcardMessageScreen(s, MemcardScreen::kSaveFailedScreen,
                                 MemcardScreen::kSaveFailedText, MemcardScreen::kCheckDiskText,
                                 MemcardScreen::kContinueText, true));
    add(new MemcardFormatScreen(s));
    // No screen has id 0, so this returns early and the dialogue starts without a current screen.
    enterScreen(kNone);
    m_status = std::make_unique<OsMemorycardInfo>();
    m_settings.files->init("KV", "D");
}

MemcardDialog::~MemcardDialog()
{
    m_settings.files->end();
    m_status.reset();
    m_screens.clear();
}

MemcardScreen* MemcardDialog::screen(int32_t id) const
{
    for (const auto& screen : m_screens)
        if (screen->id() == id)
            return screen.get();
    return nullptr;
}

void MemcardDialog::setScreen(std::unique_ptr<MemcardScreen> screen)
{
    if (!screen)
        return;
    for (auto& slot : m_screens)
        if (slot->id() == screen->id())
        {
            // m_current is a raw pointer into this list, so replacing its screen would leave it
            // dangling. The screen passed in is destroyed instead.
            if (slot.get() == m_current)
                return;
            slot = std::move(screen);
            return;
        }
    m_screens.push_back(std::move(screen));
}

void MemcardDialog::enterScreen(int32_t id)
{
    MemcardScreen* next = screen(id);
    if (!next)
        return;
    m_current = next;
    m_currentId = id;
    // Runs even when the screen was already current, so a new save or load starts its check
    // afresh.
    next->reset();
    outputDebugString(BcString().format("Enter state. ID=%d\n", static_cast<int>(id)).c_str());
}

void MemcardDialog::setDescriptor(int32_t kind)
{
    const std::span<uint8_t> buffer = SaveLoadState::recordBuffer(kind);
    // A kind without a buffer leaves the descriptor unchanged.
    if (buffer.empty())
        return;
    MemcardSaveDescriptor& save = m_settings.save;
    save.size = static_cast<int32_t>(buffer.size());
    save.buffer = buffer.data();
    // The tag, cut to the field, and a terminating nul (memcpy rather than strncpy, which
    // GCC reports when a tag fills the field exactly).
    std::memset(save.tag, 0, sizeof save.tag);
    const char* tag = SaveLoadState::recordTag(kind);
    // Copies at most one byte less than the field holds, so the last byte keeps the zero from
    // memset.
    std::memcpy(save.tag, tag, std::min(std::strlen(tag), sizeof save.tag - 1));
    save.kind = kind;
}

void MemcardDialog::beginSave(int32_t kind)
{
    // Entering before the descriptor is set works because the check screen's reset only sets texts
    // and its flag; the tag is first read in update.
    enterScreen(MemcardCheckScreen::kId);
    m_loadFlag = 0;
    m_saveFlag = 1;
    m_settings.recordAccepted = false;
    setDescriptor(kind);
}

void MemcardDialog::beginLoad(int32_t kind)
{
    enterScreen(MemcardCheckScreen::kId);
    m_loadFlag = 1;
    m_saveFlag = 0;
    // Cleared here so that recordAccepted() cannot report the result of an earlier load.
    m_settings.recordAccepted = false;
    setDescriptor(kind);
}

int32_t MemcardDialog::update()
{
    if (!m_status)
        return 0;
    const int32_t busy = m_settings.files->getInfo(*m_status);
    if (!m_current || m_currentId == kNone)
        return 0;
    int32_t next = m_current->update(*m_status, busy);
    if (next == kNone)
    {
        // With the current screen cleared, later updates stop at the test above and return 0, so
        // the end is reported once.
        m_current = nullptr;
        m_currentId = kNone;
        return 1;
    }
    // Neither answer enters the screen again, since a reset would lose the step it has reached.
    if (next == m_currentId || next == kStay)
        return 0;
    // 18 is an answer, not a screen: after the card check a load goes on to 6 and a save to 10.
    // With neither flag set it stays 18, which enterScreen ignores.
    if (next == kCardFound)
    {
        if (m_loadFlag == 1)
            next = MemcardLoadScreen::kId;
        else if (m_saveFlag == 1)
            next = MemcardSaveCheckScreen::kId;
    }
    enterScreen(next);
    return 0;
}

void MemcardDialog::draw() const
{
    if (GsVisManager::instance()->currentList != 0 || !m_current || !m_status ||
        m_currentId == kNone)
        return;
    m_current->draw();
}

void MemcardDialog::setLayout(GsFont* font, float x, float y, float width, float height,
                              float choicesX, float choicesY)
{
    m_settings.layout = {font, x, y, width, height, choicesX, choicesY};
}

// The check returns null to accept a record, or the reason for refusing it, which the load screen
// logs.
void MemcardDialog::setRecordCheck(std::function<const char*(std::span<const uint8_t>)> check)
{
    m_settings.recordCheck = std::move(check);
}
