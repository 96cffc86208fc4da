/*
 * Builds configuration text one command at a time: each method composes its words and hands them
 * to line(), which returns the writer so that calls can be chained.
 */
#include "tools/AnimConfigWriter.h"


namespace tools
{

namespace
{
// Each word brings its own leading space, so callers append the result directly and an empty list
// adds nothing.
std::string joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += ' ' + word;
    return out;
}
} // namespace

AnimConfigWriter& AnimConfigWriter::bind(const std::string& emitter, const std::string& bone,
                                         bool on, const std::string& name)
{
    return line("bindparticleemitter " + emitter + ' ' + bone + (on ? " on" : " off") +
                (name.empty() ? std::string() : ' ' + name));
}

AnimConfigWriter& AnimConfigWriter::semaphore(int number, const std::vector<std::string>& event,
                                              const std::string& instance)
{
    // Number 3, event {"a", "b"} and instance "x" give "semaphoreinfo x 3 a b".
    return line("semaphoreinfo" + (instance.empty() ? std::string() : ' ' + instance) + ' ' +
                std::to_string(number) + joined(event));
}

AnimConfigWriter& AnimConfigWriter::setup(const std::vector<std::string>& event)
{
    return line("setupinfo" + joined(event));
}

AnimConfigWriter& AnimConfigWriter::environment(const std::string& name)
{
    return line(name.empty() ? std::string("environment") : "environment " + name);
}

// The text is not checked; the newline is added here, so callers leave it out.
AnimConfigWriter& AnimConfigWriter::line(const std::string& text)
{
    m_text += text + '\n';
    return *this;
}

} // namespace tools
