/*
 * Writes files below one root folder, recording the size of each success and keeping any failure
 * flagged for good.
 */
#include "tools/content/ContentOutput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace content
{

ContentOutput::ContentOutput(const std::string& root) : m_root(root) {}

bool ContentOutput::write(const std::string& relative, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(m_root) / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the single test after it catches a failed open, write or
    // flush.
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "zezov_content: cannot write %s\n", path.string().c_str());
        m_ok = false;
        return false;
    }
    // A path written twice keeps one entry, with the latest size.
    m_files[relative] = bytes.size();
    return true;
}

} // namespace content
