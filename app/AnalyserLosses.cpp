/*
 * Reads the library's note of what a log-store download lacks and turns it into text. ReadLostFile
 * splits the file into lines and keeps those ParseRun accepts; NameLosses then sorts the runs by
 * cause, by whether a count is known and by whether channel names came. It relies on ParseRun's
 * checks, so that a run with a count starts at 1 or later and ends within that count. Piece and
 * cause are enum values taken from table positions, so tables and enums must keep the same order.
 */
#include "app/AnalyserLosses.h"

#include "app/Translation.h"
#include "instruments/LostPieces.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "texts/NumberRuns.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace analyser {

namespace {

struct PieceWords {
    const char* token;
    // English plural for the lines that give the cause.
    const char* kind;
    const char* numbered;
    const char* whole;
};
// The order is that of LostRun::Piece: ParseRun casts the position found here to the enum, and
// NameLosses indexes back with it.
constexpr std::array<PieceWords, 3> kPieces { {
    { "records", N_("Records"), N_("records no. %1 of %2"), N_("the recorded data") },
    { "channels", N_("Waveform channels"), N_("waveform channels no. %1 of %2"),
        N_("the waveform channels") },
    { "events", N_("Events"), N_("events no. %1 of %2"), N_("the events") },
} };
// In the order of LostRun::Cause: check is FailedCheck, silent is NotSent, unasked is NotAsked.
constexpr std::array<const char*, 3> kCauses { "check", "silent", "unasked" };

// Reads piece, cause, first, last, total and optional names. The line "channels,check,2,3,8,13"
// gives channels 2 to 3 of 8 that failed the check, named by the digits 1 and 3. A line with an
// unknown word or a bad number is refused whole.
std::optional<LostRun> ParseRun(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split(',');
    if (fields.size() != 5 && fields.size() != 6)
        return std::nullopt;
    LostRun run;
    const auto piece = std::find_if(kPieces.begin(), kPieces.end(),
        [&](const PieceWords& words) { return fields[0] == words.token; });
    const auto cause = std::find(kCauses.begin(), kCauses.end(), fields[1]);
    if (piece == kPieces.end() || cause == kCauses.end())
        return std::nullopt;
    run.piece = static_cast<LostRun::Piece>(piece - kPieces.begin());
    run.cause = static_cast<LostRun::Cause>(cause - kCauses.begin());
    bool ok[3] {};
    run.first = fields[2].toUInt(&ok[0]);
    run.last = fields[3].toUInt(&ok[1]);
    run.total = fields[4].toUInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    // A counted run must lie within its count.
    if (run.total != 0 && (run.first == 0 || run.first > run.last || run.last > run.total))
        return std::nullopt;
    // Names, one a channel of the run; a run without them is named by number.
    if (fields.size() == 6) {
        const QByteArray& names = fields[5];
        // Names that do not fit are dropped but the run is kept: channels 2 to 3 need exactly 3 -
        // 2 + 1 = 2 digits.
        const bool named = run.piece == LostRun::Piece::Channels && run.total != 0 &&
            std::cmp_equal(names.size(), run.last - run.first + 1) &&
            std::all_of(names.begin(), names.end(), [](char c) { return c >= '0' && c <= '7'; });
        if (named)
            run.names = names.toStdString();
    }
    return run;
}

// The channels' names as the log's channel boxes read them ("L2N(V), L1(A)").
QString ChannelNames(const std::string& names)
{
    QStringList named;
    for (const char channel : names)
        named << QString::fromStdString(ChannelLegend(Configuration {}, channel - '0'));
    return named.join(QStringLiteral(", "));
}

} // namespace

// An empty file gives an empty list, not nullopt, and LogStoreOpens treats the two differently.
// The blank piece after a last newline has only one field, so ParseRun refuses it.
std::optional<std::vector<LostRun>> ReadLostFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<LostRun> runs;
    // A handful of lines; anything longer is no such file.
    constexpr qint64 kMostBytes = 64 * 1024;
    const QByteArray text = file.read(kMostBytes);
    for (const QByteArray& line : text.split('\n'))
        if (auto run = ParseRun(line))
            runs.push_back(*run);
    return runs;
}

LossWords NameLosses(const std::vector<LostRun>& runs)
{
    LossWords words;
    instruments::LostPieces counted;
    // Named channels, by cause: asked for and not sent, failing the check.
    QStringList namedChannels[2];
    for (const LostRun& run : runs) {
        const PieceWords& piece = kPieces[static_cast<std::size_t>(run.piece)];
        if (!run.names.empty()) {
            const QString names = ChannelNames(run.names);
            if (run.cause == LostRun::Cause::NotAsked)
                words.unasked << TranslateText("waveform channels %1").arg(names);
            else
                namedChannels[run.cause == LostRun::Cause::FailedCheck ? 1 : 0] << names;
        } else if (run.total == 0) {
            (run.cause == LostRun::Cause::NotAsked ? words.unasked : words.missing)
                << TranslateText(piece.whole);
        } else if (run.cause == LostRun::Cause::NotAsked) {
            texts::NumberRuns numbers;
            // Handed over counted from 0; first is at least 1 when there is a count, so the
            // subtraction cannot wrap.
            numbers.Add(run.first - 1, run.last - 1);
            words.unasked << TranslateText(piece.numbered)
                                 .arg(QString::fromStdString(numbers.Names()))
                                 .arg(run.total);
        } else {
            // Gathered over the whole loop, so that Notice can word these runs together
            // afterwards.
            counted.Lose(static_cast<std::size_t>(run.piece),
                run.cause == LostRun::Cause::FailedCheck
                    ? instruments::LostPieces::Loss::FailedCheck
                    : instruments::LostPieces::Loss::NotSent,
                run.first - 1, run.last - 1, run.total);
        }
    }
    // Filled in kPieces order, as Lose was given the piece's position there.
    std::array<const char*, kPieces.size()> kinds {};
    for (std::size_t i = 0; i < kPieces.size(); ++i)
        kinds[i] = kPieces[i].kind;
    QStringList lines;
    if (const QString numbered = QString::fromStdString(counted.Notice(kinds)); !numbered.isEmpty())
        lines << numbered;
    // The order matches the index into namedChannels: 0 not sent, 1 failed check.
    const char* namedLines[2] = {
        N_("Waveform channels the instrument did not send were left out of the log: %1"),
        N_("Waveform channels whose data from the instrument kept failing its check were left "
           "out of the log: %1"),
    };
    for (std::size_t cause = 0; cause < 2; ++cause)
        if (!namedChannels[cause].isEmpty())
            lines << TranslateText(namedLines[cause])
                         .arg(namedChannels[cause].join(QStringLiteral(", ")));
    words.leftOut = lines.join(QLatin1Char('\n'));
    return words;
}

} // namespace analyser
