/*
 * Draws an indexed triangle list in one flat colour from vertices that are already transformed.
 * The flat fill first judges the draw as a whole, and false means that nothing has been drawn.
 * Triangles it cannot take are collected and go to the general rasteriser at the end.
 */
#include "sys/gpu/GpuDevice.h"

namespace sys
{

bool GpuDevice::assembleFlat(const uint16_t* indices, uint32_t primitiveCount, uint32_t minIndex)
{
    const uint32_t available = static_cast<uint32_t>(m_transformed.size());
    // The flat fill draws through the specialised kernels: not while they are turned off.
    if (!m_specialisedPixelWork ||
        !m_flatFill.prepare(m_viewport, m_drawRectangle, m_drawCull, m_pixel,
                            m_transformed.data(), available))
        return false;
    for (uint32_t p = 0; p < primitiveCount; ++p)
    {
        const uint16_t* corners = indices + static_cast<size_t>(p) * 3;
        uint32_t v[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            // Entry 0 of m_transformed belongs to minIndex: with minIndex 10, index 12 reads entry
            // 2, while index 7 wraps round and is rejected.
            v[k] = static_cast<uint32_t>(corners[k]) - minIndex;
            valid = valid && corners[k] >= minIndex && v[k] < available;
        }
        if (!valid)
        {
            logOnce(kLogIndex, 0, 0, "index outside the vertex range, primitive");
            continue;
        }
        m_flatFill.drawTriangle(v[0], v[1], v[2]);
    }
    const std::vector<uint32_t>& left = m_flatFill.leftOver();
    // Drawing these out of order is harmless: prepare accepts only one colour without blending or
    // depth writes.
    for (size_t k = 0; k + 2 < left.size(); k += 3)
        m_rasteriser.drawTriangle(m_transformed[left[k]], m_transformed[left[k + 1]],
                                  m_transformed[left[k + 2]]);
    return true;
}

} // namespace sys
