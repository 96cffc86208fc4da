/*
 * Serialises a lip-sync track to bytes in memory: two header words, then the amplitudes.
 */
#include "tools/LipSyncWriter.h"

#include "tools/BinaryWriter.h"

namespace tools
{

std::string writeLipSync(const LipSyncFile& file)
{
    BinaryWriter out;
    // A count of 0 is written as 0, not replaced by the real size.
    out.u32(file.count >= 0 ? static_cast<uint32_t>(file.count)
                            : static_cast<uint32_t>(file.amplitudes.size()));
    out.u32(file.rate);
    for (uint8_t amplitude : file.amplitudes)
        out.u8(amplitude);
    return out.bytes();
}

} // namespace tools
