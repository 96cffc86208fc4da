#include "game/frontend/SaveLoadState.h"

#include "base/BcLittleEndian.h"
#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerData.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "scene/GsFlashLabel.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndDevice.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>

namespace
{

constexpr const char* kBoxPanel = "menu_MEM_CARD";
constexpr const char* kCategories[5] = {"music", "commentator", "announcer", "crowd", "sfx"};
constexpr std::size_t kVolumesAt = 0;
constexpr std::size_t kControlSchemeAt = 20;
constexpr std::size_t kTimerFlagAt = 24;
constexpr std::size_t kOptionWord1At = 60;
constexpr std::size_t kOptionWord2At = 64;
constexpr int32_t kHighestScheme = 3;
constexpr int32_t kHighestOptionWord1 = 3;

// The choices of the box's layout.
constexpr float kBoxX = 75.0f;
constexpr float kBoxY = 135.0f;
constexpr float kBoxWidth = 460.0f;
constexpr float kBoxHeight = 50.0f;
constexpr float kChoicesX = 52.0f;
constexpr float kChoicesY = 336.0f;

std::size_t recordSizeOf(int32_t kind)
{
    if (kind == SaveLoadState::kTournament)
        return SaveLoadState::kTournamentRecordSize;
    if (kind == SaveLoadState::kCareer)
        return SaveLoadState::kCareerRecordSize;
    return 0;
}

float readFloat(std::span<const uint8_t> in, std::size_t at)
{
    return std::bit_cast<float>(bcReadLittleInt32(in, at));
}

void writeFloat(std::span<uint8_t> out, std::size_t at, float value)
{
    bcWriteLittleInt32(out, at, std::bit_cast<int32_t>(value));
}

std::span<const uint8_t, PlayerProfile::kSaveFieldsSize>
profileFields(std::span<const uint8_t> record)
{
    return record.subspan(PlayerProfile::kSaveFieldsOffset).first<PlayerProfile::kSaveFieldsSize>();
}

std::span<const uint8_t> body(int32_t kind, std::span<const uint8_t> record)
{
    return record.subspan(SaveLoadState::kBodyOffset, kind == SaveLoadState::kCareer
                                                          ? CareerData::kSaveBodySize
                                                          : Tournament::kSaveRecordSize);
}

bool inRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

const char* checkOptions(std::span<const uint8_t> record)
{
    for (std::size_t i = 0; i < std::size(kCategories); ++i)
    {
        const float volume = readFloat(record, kVolumesAt + 4 * i);
        if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f)
            return "a volume is not between 0 and 1";
    }
    if (!inRange(bcReadLittleInt32(record, kControlSchemeAt), 0, kHighestScheme))
        return "the control scheme is out of range";
    if (!inRange(bcReadLittleInt32(record, kTimerFlagAt), 0, 1))
        return "the frame timer's flag is neither 0 nor 1";
    if (!inRange(bcReadLittleInt32(record, kOptionWord1At), 0, kHighestOptionWord1))
        return "the profile's first option word is out of range";
    if (!inRange(bcReadLittleInt32(record, kOptionWord2At), 0, 1))
        return "the profile's second option word is neither 0 nor 1";
    return nullptr;
}

} // namespace

SaveLoadState::SaveLoadState(int32_t mode, int32_t kind, uint8_t* loadedFlag,
                             MemcardFileLayer* files)
    : m_mode(mode), m_kind(kind), m_dialog(files), m_loadedFlag(loadedFlag)
{
    setName("SaveLoadState");
    if (ZezovTopState* top = ZezovTopState::game())
        for (const auto& panel : top->panels)
            if (panel && panel->name() == kBoxPanel)
                m_boxMovie = panel.get();
    if (m_mode == kLoad)
        m_dialog.setRecordCheck(
            [kind](std::span<const uint8_t> record) -> const char*
            {
                const ZezovTopState* top = ZezovTopState::game();
                return top ? checkRecord(kind, record, *top) : "no game is running to take it";
            });
}

SaveLoadState::~SaveLoadState() = default;

std::span<uint8_t> SaveLoadState::recordBuffer(int32_t kind)
{
    // Zero at start-up and kept for the whole run.
    static std::array<uint8_t, kTournamentRecordSize> tournament{};
    static std::array<uint8_t, kCareerRecordSize> career{};
    if (kind == kTournament)
        return tournament;
    if (kind == kCareer)
        return career;
    return {};
}

const char* SaveLoadState::recordTag(int32_t kind)
{
    if (kind == kTournament)
        return "TOURNA";
    if (kind == kCareer)
        return "CAREER";
    return "";
}

void SaveLoadState::fillRecord(int32_t kind, std::span<uint8_t> record, const ZezovTopState& top)
{
    if (recordSizeOf(kind) == 0 || record.size() != recordSizeOf(kind))
        return;
    const std::span<uint8_t> out = record.subspan(kBodyOffset);
    if (kind == kCareer)
        top.career.writeSaveRecord(out.first<CareerData::kSaveBodySize>());
    else if (top.tournamentRecord)
        top.tournamentRecord->writeSaveRecord(out.first<Tournament::kSaveRecordSize>());
    // Texts too long for their fields are cut so that their NULs fit.
    if (top.profiles[0])
        top.profiles[0]->writeSaveFields(record.subspan(PlayerProfile::kSaveFieldsOffset)
                                             .first<PlayerProfile::kSaveFieldsSize>());
    SndDevice* sound = SndDevice::instance();
    for (std::size_t i = 0; i < std::size(kCategories); ++i)
        writeFloat(record, kVolumesAt + 4 * i, sound->categoryVolume(kCategories[i]));
    bcWriteLittleInt32(record, kControlSchemeAt, top.controlScheme);
    bcWriteLittleInt32(record, kTimerFlagAt, GameFrameTimer::instance()->feedbackEnabled ? 1 : 0);
}

const char* SaveLoadState::checkRecord(int32_t kind, std::span<const uint8_t> record,
                                       const ZezovTopState& top)
{
    if (recordSizeOf(kind) == 0)
        return "the record kind is unknown";
    if (record.size() != recordSizeOf(kind))
        return "the record's size is not its kind's";
    if (const char* fault = checkOptions(record))
        return fault;
    // The body goes through the records' own reads, on copies of the live ones.
    if (kind == kCareer)
    {
        auto scratch = std::make_unique<CareerData>(top.career);
        if (!scratch->readSaveRecord(body(kind, record)))
            return "the career body is damaged";
    }
    else
    {
        if (!top.tournamentRecord)
            return "there is no tournament to take it";
        Tournament scratch = *top.tournamentRecord;
        if (!scratch.readSaveRecord(body(kind, record)))
            return "the tournament body is damaged";
    }
    // The profile's texts are always taken: cut at their fields, a foreign skin replaced.
    if (!top.profiles[0])
        return "there is no profile to take the player's fields";
    return nullptr;
}

bool SaveLoadState::applyRecord(int32_t kind, std::span<const uint8_t> record, ZezovTopState& top,
                                uint8_t* loadedFlag)
{
    if (const char* fault = checkRecord(kind, record, top))
    {
        logError("SaveLoadState: the loaded record is not applied: %s\n", fault);
        return false;
    }
    if (loadedFlag)
        *loadedFlag = 1;
    if (kind == kCareer)
        top.career.readSaveRecord(body(kind, record));
    else
        top.tournamentRecord->readSaveRecord(body(kind, record));
    // The skin, the name and its two copies, and the option words.
    top.profiles[0]->readSaveFields(profileFields(record));
    SndDevice* sound = SndDevice::instance();
    for (std::size_t i = 0; i < std::size(kCategories); ++i)
        sound->setCategoryVolume(kCategories[i], readFloat(record, kVolumesAt + 4 * i));
    top.controlScheme = bcReadLittleInt32(record, kControlSchemeAt);
    GameFrameTimer::instance()->feedbackEnabled = bcReadLittleInt32(record, kTimerFlagAt);
    return true;
}

void SaveLoadState::onFirstUpdate()
{
    m_dialog.update();
    const ZezovTopState* top = ZezovTopState::game();
    m_dialog.setLayout(top ? top->boxFont : nullptr, kBoxX, kBoxY, kBoxWidth, kBoxHeight, kChoicesX,
                       kChoicesY);
    if (m_boxMovie)
    {
        m_boxMovie->setFrame(0);
        m_boxMovie->playLabels("box", "box_loop");
        m_boxMovie->startPlaying();
    }
}

int32_t SaveLoadState::enter()
{
    m_dialog.update();
    // The dialogue begins once the box has opened.
    if (m_boxMovie && m_boxMovie->playFromReached != 1)
        return 0;
    if (m_mode == kSave)
    {
        m_dialog.beginSave(m_kind);
        if (const ZezovTopState* top = ZezovTopState::game())
            fillRecord(m_kind, recordBuffer(m_kind), *top);
    }
    else
        m_dialog.beginLoad(m_kind);
    return 1;
}

int32_t SaveLoadState::run()
{
    m_dialog.update();
    mirrorSelection();
    if (!finished())
        return 0;
    closeBox();
    return 1;
}

void SaveLoadState::mirrorSelection()
{
    const int32_t selection = m_dialog.selection();
    if (selection == m_shownSelection)
        return;
    m_shownSelection = selection;
    if (!m_boxMovie)
        return;
    const char* label = selection == MemcardSettings::kLeft    ? "option_yes"
                        : selection == MemcardSettings::kRight ? "option_no"
                                                               : "box";
    setFrameOfLabel(label);
    m_boxMovie->playLabels(label, BcString().format("%s_loop", label));
}

bool SaveLoadState::finished()
{
    const int32_t id = m_dialog.currentId();
    if (m_mode == kSave)
        return id == MemcardDialog::kNone;
    if (id == 3 || id == 8 || id == 9)
        m_failedMark = 1;
    if (id != MemcardDialog::kNone)
        return false;
    // Only a record that the load screen read and passed is applied.
    if (m_failedMark == 0 && m_dialog.recordAccepted())
    {
        ZezovTopState* top = ZezovTopState::game();
        if (top)
            applyRecord(m_kind, recordBuffer(m_kind), *top, m_loadedFlag);
    }
    return true;
}

void SaveLoadState::closeBox()
{
    if (!m_boxMovie)
        return;
    if (m_boxMovie->labelMode)
    {
        m_boxMovie->labelMode = 0;
        m_boxMovie->playFromReached = 0;
        m_boxMovie->playFromTime = 0;
        m_boxMovie->loopTime = 0;
    }
    setFrameOfLabel(m_shownSelection == MemcardSettings::kHidden ? "box_close" : "close");
}

void SaveLoadState::setFrameOfLabel(const char* label)
{
    if (const GsFlashLabel* found = m_boxMovie->findLabel(label))
        m_boxMovie->setFrame(found->time);
}

void SaveLoadState::onLeaveStart()
{
    // run() closes the box itself when the dialogue ends; only a box still looping is closed.
    if (m_boxMovie && m_boxMovie->labelMode)
        closeBox();
}

int32_t SaveLoadState::leaveStep()
{
    return m_boxMovie && m_boxMovie->playing ? 0 : 1;
}

void SaveLoadState::render()
{
    m_dialog.draw();
}
