#pragma once

struct RcDrawEntry;
struct RcQueuedDraw;
class RcShader;

// Something queued on a shader that draws itself when the frame's queues are flushed.
class RcDrawCallback
{
public:
    virtual ~RcDrawCallback() = default;
    virtual void draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item) = 0;
};
