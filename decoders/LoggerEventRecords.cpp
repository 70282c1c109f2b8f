#include "decoders/LoggerEventRecords.h"

#include "decoders/InstrumentDecoder.h"
#include "model/ChannelMask.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/PerfilRMS.h"
#include "model/RecordList.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace decoders {

namespace {

constexpr int kFirstEventMode = 3;
constexpr std::size_t kEventRecordBytes = 22;
constexpr std::int64_t kWindowPiecesAfterEnd = 240;
constexpr unsigned kFirstExtremeSample = 19;
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr std::int64_t kNoCurve = -1; // a position no window starts at
constexpr float kNoSample = std::numeric_limits<float>::quiet_NaN();

std::uint8_t PhaseNumber(std::size_t index)
{
    return static_cast<std::uint8_t>(index + 1);
}

struct EventRecord {
    LoggerTime time;
    std::uint16_t blocks = 0;
    std::int16_t cycles = 0;
    std::int16_t transition = 0; // 0 dip begins, 1 swell begins, 2 interruption begins, 3 normal
    std::int16_t phase = 0; // 1-3
    std::uint32_t curveAddress = 0;
};

EventRecord ReadEventRecord(logfile::BinaryCursor& c)
{
    EventRecord r;
    c.skip(2);
    r.time = ReadLoggerTime(c);
    r.blocks = c.read<std::uint16_t>();
    r.cycles = c.i16();
    r.transition = c.i16();
    r.phase = c.i16();
    r.curveAddress = c.u32();
    return r;
}

struct PhaseState {
    char state = 'N'; // normal, 'D' dip, 'P' swell, 'I' interruption
    double start = 0;
    std::int64_t curvePosition = 0; // image offset of the event's first curve piece
};

class EventDecoder {
public:
    EventDecoder(LoggerImage image, qz::vector& records, const LoggerSettings& settings,
        const LoggerScales& scales, std::span<const ImageGap> lost)
        : image_(image), records_(records), settings_(settings), scales_(scales),
          phases_(static_cast<std::size_t>(3 - (settings.applicationMode - kFirstEventMode))),
          pieceBytes_(LoggerCurvePieceSize(settings.applicationMode)), lost_(lost)
    {
    }

    // The events made so far whose profile lacks a second.
    std::vector<LoggerEventWithGap> TakeGaps() { return std::move(gaps_); }

    // `atWholeSecond`: the record's time stamp, possible.
    void Transition(const EventRecord& r, double atWholeSecond, std::int64_t position)
    {
        const auto index = static_cast<std::size_t>(r.phase - 1);
        PhaseState& phase = states_[index];
        // Within the second of a possible time stamp, so possible too.
        const double at =
            LoggerDateTime(r.time, EventMilliseconds(r.blocks, r.cycles, settings_.frequencyCode))
                .value_or(atWholeSecond);
        switch (phase.state) {
        case 'N':
            phase.start = at;
            phase.curvePosition = position;
            phase.state = r.transition == 0 ? 'D'
                : r.transition == 1         ? 'P'
                : r.transition == 2         ? 'I'
                                            : 'N';
            break;
        case 'D':
            if (r.transition == 1 || r.transition == 3) {
                FinishDipOrSwell<Dip>(index, at, position);
                Continue(phase, r.transition, at, 'P');
            } else if (r.transition == 2) {
                phase.state = 'I';
                phase.start = at;
            }
            break;
        case 'P':
            if (r.transition == 0 || r.transition == 3) {
                FinishDipOrSwell<Swell>(index, at, position);
                Continue(phase, r.transition, at, 'D');
            }
            break;
        case 'I':
            if (r.transition == 1 || r.transition == 3) {
                FinishInterruption(index, atWholeSecond, position);
                Continue(phase, r.transition, atWholeSecond, 'P');
            }
            break;
        default:
            phase.state = 'N';
            break;
        }
    }

private:
    static void Continue(PhaseState& phase, std::int16_t transition, double at, char next)
    {
        if (transition == 3) {
            phase.state = 'N';
        } else {
            phase.state = next;
            phase.start = at;
        }
    }

    template<class Event>
    TypedRecordPtr<Event> MakeEvent(const PhaseState& phase, double end, std::size_t index)
    {
        auto event = records_.Arena().New<Event>();
        event->time = phase.start;
        event->duration = end - phase.start;
        event->channel = static_cast<std::uint8_t>(index);
        return event;
    }

    template<class Event>
    void FinishDipOrSwell(std::size_t index, double end, std::int64_t position)
    {
        PhaseState& phase = states_[index];
        auto event = MakeEvent<Event>(phase, end, index);
        const double milliseconds = std::round(event->duration * kMillisecondsPerDay);
        // An end decades after the start or before it (a clock set while recording, or damage)
        // would not fit the count of seconds; any profile ends long before these bounds.
        const auto seconds =
            static_cast<int>(std::clamp(std::ceil(milliseconds / 1000), -1.0e9, 1.0e9));
        constexpr bool swell = std::is_same_v<Event, Swell>;
        Profile profile = BuildProfile(phase.start, phase.curvePosition, position);
        // A phase the mode keeps no curve of (the split-phase mode's third) takes what the
        // profile gives for a channel it lacks: infinity for a dip, 0 for a swell. A phase it
        // keeps takes its extreme from samples only: with none in the event's seconds (all
        // gaps, or past the profile's end) the event keeps none.
        bool extremeLost = false;
        if (profile.record) {
            const auto channel = static_cast<int>(index);
            const int last = static_cast<int>(kFirstExtremeSample) + seconds;
            if (index >= phases_ || profile.record->HasSample(channel, kFirstExtremeSample, last))
                event->extremeValue = swell
                    ? profile.record->MaxValue(channel, kFirstExtremeSample, last)
                    : profile.record->MinValue(channel, kFirstExtremeSample, last);
            else
                extremeLost = profile.gap;
        }
        if (profile.gap)
            gaps_.push_back(
                { swell ? N_("Swell") : N_("Dip"), PhaseNumber(index), phase.start, extremeLost });
        KeepProfile(phase, std::move(profile.record));
        phase.curvePosition = position;
        records_.Add(std::move(event));
    }

    void FinishInterruption(std::size_t index, double end, std::int64_t position)
    {
        PhaseState& phase = states_[index];
        auto event = MakeEvent<Interrupcion>(phase, end, index);
        if (phase.curvePosition != lastKeptPosition_) {
            Profile profile = BuildProfile(phase.start, phase.curvePosition, position);
            if (profile.gap)
                gaps_.push_back({ N_("Interruption"), PhaseNumber(index), phase.start });
            KeepProfile(phase, std::move(profile.record));
            phase.curvePosition = position;
        }
        records_.Add(std::move(event));
    }

    // One profile per distinct start position: the event that ends first keeps it.
    void KeepProfile(const PhaseState& phase, TypedRecordPtr<PerfilRMS> profile)
    {
        if (phase.curvePosition == lastKeptPosition_)
            return;
        lastKeptPosition_ = phase.curvePosition;
        if (profile)
            records_.Add(std::move(profile));
    }

    struct Profile {
        TypedRecordPtr<PerfilRMS> record;
        bool gap = false; // a second without a sample
    };

    // The pieces from `first` to 240 pieces past `last`, cut at the image's end; nothing when
    // the window starts outside the image. A piece the download never received stays a second
    // of the profile, without a sample, so that every later sample keeps its time.
    Profile BuildProfile(double start, std::int64_t first, std::int64_t last) const
    {
        const auto size = static_cast<std::int64_t>(image_.size());
        const auto piece = static_cast<std::int64_t>(pieceBytes_);
        const std::int64_t end = last + kWindowPiecesAfterEnd * piece;
        if (first < 0 || first >= size || end <= first)
            return {};
        const std::int64_t pieces = (std::min(end, size) - first) / piece;

        Profile made { records_.Arena().New<PerfilRMS>() };
        PerfilRMS& profile = *made.record;
        profile.time = start;
        profile.sampleInterval = 1.0 / 86400.0;
        for (unsigned channel = 0; channel < phases_; ++channel) {
            SetChannelBit(profile.profileMask, channel, true);
            SetChannelBit(profile.channelMask, channel, true);
        }
        profile.hasAverages = 0;
        profile.hasMinima = 1;
        profile.hasValues = 1;
        logfile::BinaryCursor cursor(
            image_.data() + first, static_cast<std::size_t>(pieces * piece));
        auto gap = lost_.begin();
        for (std::int64_t n = 0; n < pieces; ++n) {
            const std::string_view bytes = cursor.bytes(pieceBytes_);
            // Only what the download says it went without is lost: a piece that came with
            // zeros has no marker and is skipped like any other unmarked one.
            const auto at = static_cast<std::size_t>(first + n * piece);
            while (gap != lost_.end() && gap->end <= at)
                ++gap;
            if (gap != lost_.end() && gap->begin < at + pieceBytes_) {
                made.gap = true;
                for (std::size_t p = 0; p < phases_; ++p) {
                    profile.minima[p].push_back(kNoSample);
                    profile.maxima[p].push_back(kNoSample);
                }
                continue;
            }
            logfile::BinaryCursor c(bytes.data(), pieceBytes_);
            if (c.read<std::uint16_t>() != CurveMarker)
                continue;
            std::array<std::uint16_t, 3> minima {};
            for (std::size_t p = 0; p < phases_; ++p)
                minima[p] = c.read<std::uint16_t>();
            for (std::size_t p = 0; p < phases_; ++p) {
                profile.minima[p].push_back(static_cast<float>(
                    ProfileSampleValue(minima[p], scales_.eventVoltage, scales_.overRange)));
                profile.maxima[p].push_back(static_cast<float>(ProfileSampleValue(
                    c.read<std::uint16_t>(), scales_.eventVoltage, scales_.overRange)));
            }
        }
        return made;
    }

    LoggerImage image_;
    qz::vector& records_;
    const LoggerSettings& settings_;
    const LoggerScales& scales_;
    std::size_t phases_;
    std::uint32_t pieceBytes_;
    std::span<const ImageGap> lost_; // in order
    std::array<PhaseState, 3> states_ {};
    std::int64_t lastKeptPosition_ = 0;
    std::vector<LoggerEventWithGap> gaps_;
};

} // namespace

int EventMilliseconds(std::uint16_t blocks, std::int16_t cycles, std::int16_t frequencyCode)
{
    const double period = frequencyCode == 54 ? static_cast<double>(8.3333302f) : 10.0;
    const auto ms = static_cast<long long>(200.0 * blocks + cycles * period);
    // A negative cycle count must not move the time before the second.
    return static_cast<int>(std::clamp(ms, 0LL, 999LL));
}

double ProfileSampleValue(std::uint16_t count, double scale, double overRange)
{
    return count == OverRangeCount ? overRange : count * scale;
}

LoggerRecordsLeftOut DecodeEventRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    const platform::RegionalFormats& formats, std::span<const ImageGap> lost)
{
    LoggerRecordsSection section = LoggerRecords(image, directory, kEventRecordBytes);
    EventDecoder decoder(image, records, settings, scales, lost);
    LoggerRecordsLeftOut leftOut { section.leftOut };
    const std::uint32_t recordsBefore = records.Count();
    // Every curve is found by its address's distance from record 0's, whose curve is the
    // first piece: without record 0 no curve can be placed, and none is rather than a wrong one.
    std::optional<std::uint32_t> firstAddress;
    std::optional<double> lastKept;
    for (std::uint32_t n = 0; n < section.count; ++n) {
        const std::string_view bytes = section.cursor.bytes(kEventRecordBytes);
        if (section.NeverReceived(bytes))
            continue; // the download names it
        logfile::BinaryCursor cursor(bytes.data(), bytes.size());
        const EventRecord r = ReadEventRecord(cursor);
        if (n == 0)
            firstAddress = r.curveAddress;
        // A memory without curve pieces has no curve section to place a window in: what lies
        // at offset 0 is the directory.
        const std::int64_t position = firstAddress && directory.curveCount > 0
            ? static_cast<std::int64_t>(directory.curvesOffset) +
                (static_cast<std::int64_t>(*firstAddress) -
                    static_cast<std::int64_t>(r.curveAddress))
            : kNoCurve;
        // Every mode keeps phases 1-3: the split-phase mode's third phase has events too,
        // only no curve.
        if (r.phase < 1 || r.phase > 3)
            continue;
        const auto time = LoggerDateTime(r.time, 0);
        if (!time) {
            AddUndated(leftOut.undated, n, lastKept, formats);
            continue;
        }
        lastKept = time;
        decoder.Transition(r, *time, position);
    }
    leftOut.profilesUnplaced =
        !firstAddress && directory.curveCount > 0 && records.Count() > recordsBefore;
    leftOut.profileGaps = decoder.TakeGaps();
    return leftOut;
}

} // namespace decoders
