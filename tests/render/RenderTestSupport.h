#pragma once

#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcDeviceHook.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcRenderer.h"
#include "render/RcStateCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Starts and ends every test with the render core's services as before their first use.
class RenderTest : public ::testing::Test
{
protected:
    RenderTest() { resetRender(); }
    ~RenderTest() override { resetRender(); }

    static void resetRender()
    {
        RcFreeformBatcher::destroyInstance();
        RcRenderer::destroyInstance();
        RcDevice::destroyInstance();
        RcStateCache::destroyInstance();
        RcDeviceCalls::destroyInstance();
    }

    // What `action` writes to the log (standard output).
    static std::string logOf(const std::function<void()>& action)
    {
        ::testing::internal::CaptureStdout();
        action();
        return ::testing::internal::GetCapturedStdout();
    }
};

// A hook that runs a function.
class FunctionHook : public RcDeviceHook
{
public:
    explicit FunctionHook(std::function<void()> function) : m_function(std::move(function)) {}
    void run() override { m_function(); }

private:
    std::function<void()> m_function;
};
