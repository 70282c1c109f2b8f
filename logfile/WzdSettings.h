#pragma once
// The settings block of a wzd header: the three dialects the reader accepts and the one the
// writer produces.
#include <string>
#include <string_view>
#include <vector>

struct Configuration;

namespace logfile {
class BinaryCursor;
}

namespace logfile::wzd {

// A counted header text or line; longer than 511 bytes is corrupted data.
std::string_view readLine(BinaryCursor& in);

// Reads the rest of the settings block whose first line (zero byte included) is `firstLine`;
// `linesLeft` is what the line count announces after it.
void parseSettingsBlock(
    BinaryCursor& in, std::string_view firstLine, unsigned linesLeft, Configuration& config);

// The text between <key> and </key> in the line, or nothing when the pair is missing.
bool tagValue(std::string_view line, std::string_view key, std::string& value);

// The 12 lines of the written dialect, each starting with its zero byte.
std::vector<std::string> settingsLines(const Configuration& config);

} // namespace logfile::wzd
