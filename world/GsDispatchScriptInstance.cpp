#include "world/GsDispatchScriptInstance.h"

const BcString& GsDispatchScriptInstance::parameter(int32_t n) const
{
    static const BcString empty;
    if (n < 1 || static_cast<std::size_t>(n) > parameters.size())
        return empty;
    return parameters[static_cast<std::size_t>(n) - 1];
}

void GsDispatchScriptInstance::setLocal(const BcPooledString& nameId, const BcVariant& value)
{
    m_locals[&nameId.string()] = value;
}

bool GsDispatchScriptInstance::hasLocal(const BcPooledString& nameId) const
{
    return m_locals.count(&nameId.string()) != 0;
}

const BcVariant* GsDispatchScriptInstance::findLocal(const BcPooledString& nameId) const
{
    const auto found = m_locals.find(&nameId.string());
    return found == m_locals.end() ? nullptr : &found->second;
}
