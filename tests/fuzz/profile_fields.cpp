#include "game/match/PlayerProfile.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SaveRecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Arbitrary bytes as the saved profile fields: texts stay inside their fields, the shader
// name is always a player skin, and what is read writes back within the block.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // The profile fields of a save record (shader name, name, two option words).
    tools::SaveRecordText record;
    record.name = "Arrowsmith";
    record.optionWord1 = 3;
    seedFuzzCorpus(*argc, *argv,
                   tools::writeSaveRecord(record).substr(28, PlayerProfile::kSaveFieldsSize));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PlayerProfile::kSaveFieldsSize)
        return 0;
    PlayerProfile profile;
    uint8_t block[PlayerProfile::kSaveFieldsSize];
    std::memcpy(block, data, sizeof block);
    profile.readSaveFields(block);
    if (!PlayerProfile::isPlayerShaderName(profile.shaderName().c_str()) ||
        profile.name().length() > PlayerProfile::kNameBytes ||
        !(profile.secondName() == profile.name()) || !(profile.thirdName() == profile.name()))
        std::abort();

    uint8_t written[PlayerProfile::kSaveFieldsSize + 1];
    written[PlayerProfile::kSaveFieldsSize] = 0xA5;
    profile.writeSaveFields(std::span<uint8_t, PlayerProfile::kSaveFieldsSize>(
        written, PlayerProfile::kSaveFieldsSize));
    if (written[PlayerProfile::kSaveFieldsSize] != 0xA5 ||
        std::memcmp(written + 32, block + 32, 8) != 0)
        std::abort();
    PlayerProfile again;
    again.readSaveFields(std::span<const uint8_t, PlayerProfile::kSaveFieldsSize>(
        written, PlayerProfile::kSaveFieldsSize));
    // A 20-byte name without its NUL is cut to 19 when written back.
    const uint32_t kept = profile.name().length() < PlayerProfile::kNameBytes
                              ? profile.name().length()
                              : PlayerProfile::kNameBytes - 1;
    if (again.name().length() != kept ||
        std::memcmp(again.name().c_str(), profile.name().c_str(), kept) != 0 ||
        !(again.shaderName() == profile.shaderName()))
        std::abort();
    return 0;
}
