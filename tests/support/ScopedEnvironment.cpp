#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::~ScopedEnvironment()
{
    // Newest first, so that a variable set twice ends with its first saved value.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
    {
        if (it->wasSet)
            setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
}

void ScopedEnvironment::set(const std::string& name, const char* value)
{
    const char* old = std::getenv(name.c_str());
    m_saved.push_back({name, old != nullptr, old ? old : ""});
    if (value)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
}
