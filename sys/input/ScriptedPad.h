#pragma once

#include "sys/input/Pad.h"
#include "sys/input/PadScript.h"

#include <string_view>
#include <vector>

namespace sys
{

// A pad driven by a script of poll-stamped changes, or directly by a test. It behaves
// as a real pad would: unplugged it fails its poll, and acquire() only succeeds once it
// is attached again. It counts acquire attempts so that tests can see there is one a poll.
class ScriptedPad : public Pad
{
public:
    explicit ScriptedPad(bool attached = true) : m_attached(attached) {}
    // A scripted pad with the script of ZEZOV_PAD_SCRIPT (text), then the file named by
    // ZEZOV_PAD_SCRIPT_FILE.
    static std::unique_ptr<ScriptedPad> fromEnvironment();

    PadBackend backend() const override { return PadBackend::scripted; }
    int open() override;
    void close() override;
    int acquire() override;
    void unacquire() override { m_acquired = false; }
    // Applies the script's changes due at this poll, then fetches the state.
    int poll() override;
    int state(PadState& state) const override;

    // Replaces the script; changes apply in poll order, equal polls in the order given.
    void setScript(std::vector<ScriptedPadEvent> events);
    // Parses script text into the script (see PadScript); returns the bad entries.
    int addScriptText(std::string_view text, const char* sourceName);

    void plug() { m_attached = true; }
    void unplug() { m_attached = false; }
    void setButton(int index, bool down);
    void setAxis(int index, int value);

    bool isAcquired() const { return m_acquired; }
    int acquireAttempts() const { return m_acquireAttempts; }
    uint64_t polls() const { return m_polls; }

private:
    void apply(const ScriptedPadEvent& event);

    std::vector<ScriptedPadEvent> m_script;
    size_t m_next = 0;
    PadState m_live;    // what the pad shows now
    PadState m_fetched; // what the last successful poll read
    uint64_t m_polls = 0;
    int m_acquireAttempts = 0;
    bool m_attached;
    bool m_opened = false;
    bool m_acquired = false;
};

} // namespace sys
