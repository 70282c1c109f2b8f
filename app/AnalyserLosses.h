#pragma once
// What an analyser's log-store download went without, as the library notes it beside the log
// store (DREXO_Q5X_LOST_FILE), and the words that name it.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace analyser {

struct LostRun {
    enum class Piece { Records, Channels, Events };
    enum class Cause { FailedCheck, NotSent, NotAsked };
    Piece piece = Piece::Records;
    Cause cause = Cause::NotSent;
    // Numbered from 1, of total; total 0: the analyser never gave its count, and the run
    // stands for all of them.
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t total = 0;
    // Channels: the analyser's name of each ('0'-'3' voltages, '4'-'7' currents), when the
    // library gave them.
    std::string names = {};
};

// The file's runs; none without a file (nothing was lost, or the library does not say).
// Lines of another form are passed over.
std::optional<std::vector<LostRun>> ReadLostFile(const QString& path);

struct LossWords {
    // One line per piece and cause asked for and not received, naming them by number.
    QString leftOut;
    // The pieces asked for and not received whose count is unknown ("the events").
    QStringList missing;
    // The pieces not asked for, as the analyser had stopped answering.
    QStringList unasked;
};
LossWords NameLosses(const std::vector<LostRun>& runs);

} // namespace analyser
