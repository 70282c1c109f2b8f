#include "app/AnalyserLosses.h"

#include "app/Translation.h"
#include "instruments/LostPieces.h"
#include "texts/NumberRuns.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace analyser {

namespace {

struct PieceWords {
    const char* token;
    // English plural for the lines that give the cause.
    const char* kind;
    const char* numbered;
    const char* whole;
};
constexpr std::array<PieceWords, 3> kPieces { {
    { "records", N_("Records"), N_("records no. %1 of %2"), N_("the recorded data") },
    { "channels", N_("Waveform channels"), N_("waveform channels no. %1 of %2"),
        N_("the waveform channels") },
    { "events", N_("Events"), N_("events no. %1 of %2"), N_("the events") },
} };
constexpr std::array<const char*, 3> kCauses { "check", "silent", "unasked" };

std::optional<LostRun> ParseRun(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split(',');
    if (fields.size() != 5)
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
    return run;
}

} // namespace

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
    for (const LostRun& run : runs) {
        const PieceWords& piece = kPieces[static_cast<std::size_t>(run.piece)];
        if (run.total == 0) {
            (run.cause == LostRun::Cause::NotAsked ? words.unasked : words.missing)
                << TranslateText(piece.whole);
        } else if (run.cause == LostRun::Cause::NotAsked) {
            texts::NumberRuns numbers;
            numbers.Add(run.first - 1, run.last - 1);
            words.unasked << TranslateText(piece.numbered)
                                 .arg(QString::fromStdString(numbers.Names()))
                                 .arg(run.total);
        } else {
            counted.Lose(static_cast<std::size_t>(run.piece),
                run.cause == LostRun::Cause::FailedCheck
                    ? instruments::LostPieces::Loss::FailedCheck
                    : instruments::LostPieces::Loss::NotSent,
                run.first - 1, run.last - 1, run.total);
        }
    }
    std::array<const char*, kPieces.size()> kinds {};
    for (std::size_t i = 0; i < kPieces.size(); ++i)
        kinds[i] = kPieces[i].kind;
    words.leftOut = QString::fromStdString(counted.Notice(kinds));
    return words;
}

} // namespace analyser
