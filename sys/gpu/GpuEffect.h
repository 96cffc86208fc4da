#pragma once

#include "sys/gpu/GpuResource.h"
#include "sys/gpu/GpuVertexProgram.h"

#include <string>
#include <vector>

namespace sys
{

class GpuDevice;

// An effect: one built-in vertex program with named float parameters, one technique named
// like the effect and one pass. While the pass is open the device runs the program for its
// draws with culling off (the pass's own state), and the texture stages do the pixel work.
// Parameters keep their values until set again; unknown names fail.
class GpuEffect : public GpuResource, public GpuVertexProgram
{
public:
    const std::string& name() const { return m_name; }

    int setTechnique(const char* technique);
    int setMatrix(const char* parameter, const Matrix4& matrix);
    // Copies at most the parameter's size; a longer array is cut.
    int setFloatArray(const char* parameter, const float* values, uint32_t count);
    int setFloat(const char* parameter, float value);
    int getFloatArray(const char* parameter, float* values, uint32_t count) const;

    // passes receives the pass count (1).
    int begin(uint32_t* passes, uint32_t flags);
    int beginPass(uint32_t pass);
    int commitChanges() { return kGpuOk; }
    int endPass();
    int end();

protected:
    GpuEffect(GpuDevice* device, const char* name);
    ~GpuEffect() override;

    // Declares a parameter of `size` floats (zeroed) and returns its storage, which stays put.
    const float* declare(const char* parameter, uint32_t size);

private:
    struct Parameter
    {
        std::string name;
        std::vector<float> values;
    };
    Parameter* find(const char* parameter);
    const Parameter* find(const char* parameter) const;

    GpuDevice* m_device; // holds one reference
    std::string m_name;
    std::vector<Parameter> m_parameters;
    bool m_begun = false;
    bool m_passOpen = false;
    uint32_t m_savedCullMode = 0;
};

} // namespace sys
