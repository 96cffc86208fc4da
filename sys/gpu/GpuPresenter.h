#pragma once

namespace sys
{

class GpuSurface;

// Where presented frames go: a window or, in tests and headless runs, memory.
class GpuPresenter
{
public:
    virtual ~GpuPresenter() = default;
    // Shows the back buffer; 0 or a negative code.
    virtual int present(const GpuSurface& backBuffer) = 0;
};

} // namespace sys
