#pragma once

#include <map>
#include <string>

namespace content
{

// The folder a generation writes into. Every file goes through `write`, which makes its
// folders and remembers it, so that a generation can list what it made.
class ContentOutput
{
public:
    explicit ContentOutput(const std::string& root);

    const std::string& root() const { return m_root; }
    // Writes `bytes` to `relative` ('/'-separated, below the root); false when it could not.
    bool write(const std::string& relative, const std::string& bytes);
    // Relative name to size of every file written so far, in name order.
    const std::map<std::string, std::size_t>& files() const { return m_files; }
    // True while every write succeeded.
    bool ok() const { return m_ok; }

private:
    std::string m_root;
    std::map<std::string, std::size_t> m_files;
    bool m_ok = true;
};

} // namespace content
