#pragma once

#include "base/BcEvaluatorOwner.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class RcShader;

// The contents of one ".shader" file: its normalised path and the shaders it defines, each
// held by one reference, plus the graphs the file defined (as an evaluator owner). Shared
// through RcResourcePointer; it is in the shader manager's name map while it lives.
class RcShaderGroup : public BcEvaluatorOwner
{
    BC_DECLARE_CLASS(RcShaderGroup, BcEvaluatorOwner)

public:
    // Registers itself with the shader manager (an empty name is not registered).
    explicit RcShaderGroup(const BcString& name);
    // Leaves the manager's map and releases its shaders.
    ~RcShaderGroup() override;

    // Takes a reference on the shader and appends it (a shader may occur twice).
    void add(RcShader* shader);
    // Takes the entry at `index` out and releases its reference; nothing out of range.
    void removeEntry(uint32_t index);
    // Puts `shader` (one reference taken) in place of the entry at `index`, whose reference
    // is released; false, changing nothing, out of range or for a null shader.
    bool replaceEntry(uint32_t index, RcShader* shader);
    // The first shader of that name, letter case ignored; its position goes to *index when
    // given. Null when none matches.
    RcShader* findShader(const BcString& name, uint32_t* index = nullptr) const;
    // `index` below shaderCount().
    RcShader* shaderAt(uint32_t index) const { return m_shaders[index]; }
    uint32_t shaderCount() const { return static_cast<uint32_t>(m_shaders.size()); }
    // Releases every entry (twice for a shader held twice) and empties the list.
    void clear();

    const BcString& name() const { return m_name; }

private:
    std::vector<RcShader*> m_shaders;
    BcString m_name;
};
