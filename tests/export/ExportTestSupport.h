#pragma once
// What the export tests share: a memory sink and a splitter of lines and cells.
#include "export/core/ExportText.h"

#include <string>
#include <vector>

namespace exporttest {

class MemorySink : public exportcore::ByteSink {
public:
    void write(const char* data, std::size_t n) override { bytes.append(data, n); }
    std::string bytes;
};

// The parts between the separators; a trailing separator gives an empty last part.
inline std::vector<std::string> split(const std::string& text, const std::string& by)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

} // namespace exporttest
