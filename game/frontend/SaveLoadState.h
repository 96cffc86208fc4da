#pragma once

#include "base/BcState.h"
#include "game/frontend/MemcardDialog.h"

#include <cstddef>
#include <cstdint>
#include <span>

class GsFlashMovie;
class MemcardFileLayer;
class ZezovTopState;

// The save/load box: a menu or a mode screen makes it its current child to save the live
// tournament or career, or to load one. It shows the top state's "menu_MEM_CARD" box and
// runs the memory-card dialogue inside it; a save fills the record of its kind from the
// live objects before the dialogue writes it, a load applies the record the dialogue read
// and checked.
//
// One record buffer per kind lives for the whole run; bytes no step writes keep what the
// last save or load left. Record layout (little-endian): f32 volumes of "music",
// "commentator", "announcer", "crowd" and "sfx" at 0..16; i32 control scheme 20; i32 frame
// timer flag 24; char[12] skin 28; char[20] name 40; i32 option word 1 at 60 and 2 at 64;
// the body at 68 (a tournament's 48-byte event record, or the 820-byte career); a 16-byte
// trailer whose first word is the check word. Main thread only.
class SaveLoadState : public BcState
{
    BC_DECLARE_CLASS(SaveLoadState, BcState)

public:
    static constexpr int32_t kSave = 0;
    static constexpr int32_t kLoad = 1;
    static constexpr int32_t kTournament = 0;
    static constexpr int32_t kCareer = 1;
    static constexpr std::size_t kTournamentRecordSize = 144;
    static constexpr std::size_t kCareerRecordSize = 904;
    static constexpr std::size_t kBodyOffset = 68;
    static constexpr std::size_t kTrailerSize = 16;

    // `loadedFlag` (the opener's, may be null) is set to 1 when a load is applied; `files`
    // (not owned) answers for the card, null for the save-file layer.
    SaveLoadState(int32_t mode, int32_t kind, uint8_t* loadedFlag = nullptr,
                  MemcardFileLayer* files = nullptr);
    ~SaveLoadState() override;

    // The record buffer of a kind; empty for another kind.
    static std::span<uint8_t> recordBuffer(int32_t kind);
    // "TOURNA" or "CAREER"; "" for another kind.
    static const char* recordTag(int32_t kind);

    // Writes the live options, the first profile and the body of the kind into a record of
    // the kind's size; the trailer and the bytes no field covers are left alone.
    static void fillRecord(int32_t kind, std::span<uint8_t> record, const ZezovTopState& top);
    // Null when the whole record may be applied, else why not: its size, the option values,
    // the profile's option words and the body (read into scratch copies of the live
    // records, which stay untouched).
    static const char* checkRecord(int32_t kind, std::span<const uint8_t> record,
                                   const ZezovTopState& top);
    // Checks, then applies the record to the live game: `loadedFlag` (may be null), the
    // body, the first profile, the volumes, the control scheme and the frame timer's flag.
    // A refused record changes nothing; false then.
    static bool applyRecord(int32_t kind, std::span<const uint8_t> record, ZezovTopState& top,
                            uint8_t* loadedFlag);

    int32_t mode() const { return m_mode; }
    int32_t kind() const { return m_kind; }
    MemcardDialog& dialog() { return m_dialog; }
    // 1 once a load went through the no-card, load-failed or no-record screen.
    int32_t failedMark() const { return m_failedMark; }

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    // A box still open (its parent left, the window closed) plays its closing section, so
    // that the box movie ends and the leave completes.
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void render() override;

private:
    // Shows the dialogue's selection in the box movie when it changed.
    void mirrorSelection();
    // The completion test of the mode; true when the state is done.
    bool finished();
    void closeBox();
    // Sets the movie's time to a label's time.
    void setFrameOfLabel(const char* label);

    GsFlashMovie* m_boxMovie = nullptr;
    int32_t m_mode;
    int32_t m_kind;
    MemcardDialog m_dialog;
    int32_t m_failedMark = 0;
    int32_t m_shownSelection = -1;
    uint8_t* m_loadedFlag;
};
