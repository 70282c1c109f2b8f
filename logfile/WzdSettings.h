#pragma once
// The settings block of a wzd header: the three dialects the reader accepts and the one the
// writer produces.
#include <cstdint>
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

// The texts a wzd header carries, each at most kMaxLineBytes: the settings texts share one line;
// the location, the client and each line of the notes have a line of their own.
enum class SettingsText {
    MeasurementName,
    Firmware,
    SerialNumber,
    Currency,
    Location,
    Client,
    Note
};

// "The client is too long for a log file: 600 bytes."; a text of the settings line says the
// `room` its line leaves it beside the other texts as well.
std::string tooLongText(SettingsText text, std::uint64_t bytes, std::uint64_t room = 0);

// The bytes the settings line of `config` leaves for one of its texts beside the others.
std::uint64_t settingsLineRoom(const Configuration& config, SettingsText text);

// Why the settings lines of `config` cannot be kept, naming the longest text of a line that
// is too long; empty when every line fits.
std::string overlongSettingsText(const Configuration& config);

} // namespace logfile::wzd
