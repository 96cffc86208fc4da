#pragma once

#include <string>
#include <vector>

namespace tools
{

// An anim-configuration file built line by line.
class AnimConfigWriter
{
public:
    // "bindparticleemitter <emitter> <bone or mesh> <on/off> [name]".
    AnimConfigWriter& bind(const std::string& emitter, const std::string& bone, bool on,
                           const std::string& name = std::string());
    // "semaphoreinfo [instance] <number> <kind> <arguments...>".
    AnimConfigWriter& semaphore(int number, const std::vector<std::string>& event,
                                const std::string& instance = std::string());
    // "setupinfo <kind> <arguments...>".
    AnimConfigWriter& setup(const std::vector<std::string>& event);
    // "environment [name]".
    AnimConfigWriter& environment(const std::string& name = std::string());
    // A line as given (for files that break the rules).
    AnimConfigWriter& line(const std::string& text);

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace tools
