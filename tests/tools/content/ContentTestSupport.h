#pragma once

#include "tests/support/TempDirectory.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// One generation of the data set for the whole test program, in a temporary folder that
// goes when the program ends.
class GeneratedContent
{
public:
    static GeneratedContent& instance()
    {
        static GeneratedContent content;
        return content;
    }

    const std::string& path() const { return m_folder.path(); }
    const content::ContentOutput& output() const { return m_output; }
    bool succeeded() const { return m_succeeded; }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    GeneratedContent() : m_output(m_folder.path())
    {
        m_succeeded = content::ContentGenerator::generate(m_output);
    }

    TempDirectory m_folder;
    content::ContentOutput m_output;
    bool m_succeeded = false;
};
