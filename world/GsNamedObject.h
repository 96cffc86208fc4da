#pragma once

#include "base/BcPooledString.h"
#include "base/BcVariant.h"
#include "render/RcResource.h"

#include <cstdint>

// A named, reference-counted object entered in the object registry: under its name (when
// it has one and no earlier object holds it) and always under its serial number.
class GsNamedObject : public RcResource
{
    BC_DECLARE_CLASS(GsNamedObject, RcResource)

public:
    explicit GsNamedObject(const BcString& name);
    ~GsNamedObject() override;

    // Adds debug lines of the object; nothing calls it.
    virtual void appendDebugText(const BcString& prefix);
    // The named property; the property words come with the script values.
    virtual BcVariant getProperty(const BcPooledString& property, const BcString& text);
    virtual void storePersistentInfo() {}

    const BcPooledString& nameId() const { return m_nameId; }
    int32_t serialNumber() const { return m_serialNumber; }

private:
    BcPooledString m_nameId;
    int32_t m_serialNumber;
    int32_t m_named = 0;
};
