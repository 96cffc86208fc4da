/*
 * Transposes each bone's twelve floats into four columns, the translation from floats 3, 7 and 11.
 */
#include "sys/gpu/GpuSkinPalette.h"

namespace sys
{

void GpuSkinPalette::prepare(const float* rows, uint32_t boneCount)
{
    // Columns past this count keep their old contents; blend and blendPoint skip them, point and
    // vector don't check.
    m_boneCount = boneCount < kMaxBones ? boneCount : kMaxBones;
    for (uint32_t b = 0; b < m_boneCount; ++b)
    {
        const float* bone = rows + b * 12;
        for (int j = 0; j < 4; ++j)
            m_columns[b][j] = _mm_setr_ps(bone[j], bone[4 + j], bone[8 + j], 0.0f);
    }
}

} // namespace sys
