#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>

class BcTokeniser;

// A named curve of the graph factory: a graph, a combined graph or a graph sequence.
// Reference counted through BcRefPointer; the factory and the owner of the file that defined
// it each hold one reference. Main thread only.
class BcGraphBase : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcGraphBase)

public:
    BcGraphBase() = default;
    explicit BcGraphBase(const BcString& name) : m_name(name) {}
    virtual ~BcGraphBase() = default;
    BcGraphBase(const BcGraphBase&) = delete;
    BcGraphBase& operator=(const BcGraphBase&) = delete;

    // The curve's value at `time` (seconds, or whatever unit the caller samples it in).
    virtual float evaluate(float time) = 0;
    // Reads the object's block, starting on the line after its name line; true on success.
    // Stops on the line where it failed.
    virtual bool parse(BcTokeniser& tokeniser) = 0;

    // How deep curves sample curves: 1 for a curve that samples none, else one more than the
    // deepest curve its evaluators sample. Known once the block has been read.
    int32_t nesting() const { return m_nesting; }

    const BcString& name() const { return m_name; }
    void setName(const BcString& name) { m_name = name; }
    int32_t& referenceCount() { return m_referenceCount; }

protected:
    void setNesting(int32_t nesting) { m_nesting = nesting; }

private:
    int32_t m_referenceCount = 0;
    int32_t m_nesting = 1;
    BcString m_name;
};
