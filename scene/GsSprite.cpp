#include "scene/GsSprite.h"

void GsSprite::draw(const Position& position, float /*angle*/, int32_t /*flags*/,
                    int32_t /*screenSpace*/, int32_t /*edge*/)
{
    m_lastPosition = position;
    ++m_drawCount;
}
