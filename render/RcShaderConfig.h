#pragma once

#include "base/BcList.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
class RcShaderProperties;

// The project-wide words shader scripts may use: named sort orders and declared shader
// properties, read from "configure/shader.cfg" on first use (a missing file declares
// nothing). It owns every distinct property set read from "properties" blocks and hands the
// same set to every shader that declares it. Main thread only.
class RcShaderConfig : public BcSingletonObject<RcShaderConfig>
{
    BC_DECLARE_CLASS(RcShaderConfig, BcSingletonObject<RcShaderConfig>)

public:
    static constexpr const char* kFileName = "configure/shader.cfg";

    RcShaderConfig();
    ~RcShaderConfig() override;

    // Reads the declarations of a configuration file, appending to those already known.
    void read(const BcString& path);
    // Position of the first property of that name (letter case ignored), or -1.
    int32_t propertyIndex(const BcString& name) const;
    // 1 and the number in *value for the first sort order of that name (case ignored), else 0.
    int sortOrderByName(const BcString& name, int32_t* value) const;
    // Reads a "properties" block from the current line ("properties") and returns the shared
    // set equal to it; never null. A malformed block ends the reading on the offending line.
    const RcShaderProperties* parseProperties(BcTokeniser& tokeniser);

    int32_t propertyCount() const { return m_propertyNames.count(); }
    int32_t sortOrderCount() const { return m_sortOrders.count(); }
    int32_t propertySetCount() const { return static_cast<int32_t>(m_propertySets.size()); }

private:
    struct SortOrder
    {
        BcString name;
        int32_t value = 0;
    };

    void readBlock(BcTokeniser& tokeniser, RcShaderProperties& set) const;
    const RcShaderProperties* intern(std::unique_ptr<RcShaderProperties> set);

    BcList<SortOrder> m_sortOrders;
    BcList<BcString> m_propertyNames;
    std::vector<std::unique_ptr<RcShaderProperties>> m_propertySets;
};
