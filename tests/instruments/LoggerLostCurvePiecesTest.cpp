// Event memories downloaded from a stand-in logger that withholds curve pieces, decoded as the
// download hands them over: what the download lost is a second without a sample; what came,
// zeros included, is read as it came.
#include "LoggerImageBuilder.h"
#include "LoggerProtocolOwner.h"

#include "decoders/LoggerMemoryDecoder.h"
#include "model/Dip.h"
#include "model/LogDocument.h"
#include "model/PerfilRMS.h"
#include "model/RecordValues.h"
#include "platform/core/RegionalFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using loggertest::Bytes;
using loggertest::Owner6280;

struct Downloaded {
    LogDocument log;
    std::string notice; // what the download lacks, then what the decoder says
};

// Downloads `image`; the logger refuses each of the curve pieces `lost` every time, or sends
// them failing their check when `failsCheck`.
std::unique_ptr<Downloaded> Download(
    const Bytes& image, const std::vector<std::uint32_t>& lost = {}, bool failsCheck = false)
{
    std::vector<std::string> refused;
    for (const std::uint32_t piece : lost)
        refused.push_back("{102,rec,crv" + std::to_string(piece) + "}");
    Owner6280 owner;
    if (failsCheck)
        owner.serveRefusing(
            image, refused, loggertest::SwapCrc(loggertest::LoggerFrame(Bytes(16, 1))));
    else
        owner.serveRefusing(image, refused);
    owner.protocol.Start();
    owner.pump();
    EXPECT_EQ(owner.finished, 'F');
    auto made = std::make_unique<Downloaded>();
    Downloaded& d = *made;
    d.log.Config.model = "6280";
    const Bytes& bytes = owner.protocol.MemoryImage;
    const decoders::DownloadImage handed { std::as_bytes(std::span(bytes)), 0,
        owner.protocol.Lacking(), owner.protocol.Gaps() };
    const decoders::DecodeResult result = decoders::LoggerMemoryDecoder().Decode(handed, d.log);
    EXPECT_TRUE(result.ok) << result.message;
    d.notice = decoders::JoinNotices(handed.lacking, result.notice);
    return made;
}

constexpr std::uint32_t kPieces = 280;

// Piece i of the curve memory: every phase's minimum 2000 + 3i counts, the maximum 400 more.
// A dip of phase 1 (12:00:00-12:00:02) starts at piece 0, so its profile runs to piece 241; a
// swell (12:00:04-12:00:07) starts at piece 250 and its profile runs to the end. Pieces 242-249
// lie in no profile.
Bytes EventImage(int mode)
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = static_cast<std::int16_t>(mode);
    const struct {
        int second, transition, phase;
        std::uint32_t piece;
    } transitions[] = { { 0, 0, 1, 0 }, { 2, 3, 1, 2 }, { 4, 1, 1, 250 }, { 7, 3, 1, 253 } };
    for (const auto& t : transitions)
        builder.records.push_back(loggertest::EventRecord(
            mode, loggertest::Time(9, 3, 4, 12, 0, t.second), t.transition, t.phase, t.piece));
    for (std::uint32_t i = 0; i < kPieces; ++i) {
        const auto minimum = static_cast<std::uint16_t>(2000 + 3 * i);
        builder.curvePieces.push_back(
            loggertest::CurvePiece(mode, minimum, static_cast<std::uint16_t>(minimum + 400)));
    }
    return builder.Build();
}

// One event of phase 1 at 12:00:00 whose end comes `endBlocks` 200-ms blocks after
// `endSecond`, with `pieces` curve pieces of the counts `piece` gives (none: no curve section).
template<class Piece>
Bytes OneEvent(
    int mode, int transition, int endSecond, std::uint16_t endBlocks, int pieces, Piece piece)
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = static_cast<std::int16_t>(mode);
    builder.records.push_back(
        loggertest::EventRecord(mode, loggertest::Time(9, 3, 4, 12, 0, 0), transition, 1, 0));
    Bytes end = loggertest::EventRecord(mode, loggertest::Time(9, 3, 4, 12, 0, endSecond), 3, 1, 1);
    loggertest::Put16(end, 10, endBlocks);
    builder.records.push_back(end);
    for (int i = 0; i < pieces; ++i)
        builder.curvePieces.push_back(piece(i));
    return builder.Build();
}

struct Event {
    const Dip* record;
    const PerfilRMS* profile;
    std::uint32_t firstPiece;
    std::uint32_t pieces; // in its profile
};

std::vector<Event> Events(const LogDocument& log)
{
    std::vector<Event> events;
    const PerfilRMS* profile = nullptr;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        const Base* record = log.Records.Get(i);
        if (record->kindTag == PerfilRMS::KindTag)
            profile = static_cast<const PerfilRMS*>(record);
        else if (record->kindTag == Dip::KindTag || record->kindTag == Swell::KindTag)
            events.push_back({ static_cast<const Dip*>(record), profile, 0, 0 });
    }
    return events;
}

// Every curve piece lost in turn, refused or failing its check: the log is the whole
// download's record for record, with only the lost piece's second empty in the profiles that
// hold it; an extreme moves only when the lost second was the extreme one, to the extreme of
// the seconds left; the notice names the piece and exactly the events whose profile held it.
TEST(LoggerLostCurvePieces, EachLostPieceEmptiesOnlyItsOwnSecond)
{
    for (const int mode : { 3, 4, 5 }) {
        const Bytes image = EventImage(mode);
        const auto wholeDownload = Download(image);
        const Downloaded& whole = *wholeDownload;
        ASSERT_EQ(whole.notice, "");
        std::vector<Event> wholeEvents = Events(whole.log);
        ASSERT_EQ(wholeEvents.size(), 2u);
        wholeEvents[0].firstPiece = 0;
        wholeEvents[0].pieces = 242;
        wholeEvents[1].firstPiece = 250;
        wholeEvents[1].pieces = kPieces - 250;
        for (const Event& e : wholeEvents)
            ASSERT_EQ(e.profile->minima[std::size_t(e.record->channel)].size(), e.pieces);

        for (std::uint32_t lost = 0; lost < kPieces; ++lost) {
            const bool failsCheck = lost % 2 == 1;
            SCOPED_TRACE("mode " + std::to_string(mode) + ", piece " + std::to_string(lost));
            const auto cutDownload = Download(image, { lost }, failsCheck);
            const Downloaded& cut = *cutDownload;
            ASSERT_EQ(cut.log.Records.Count(), whole.log.Records.Count());
            for (std::uint32_t i = 0; i < whole.log.Records.Count(); ++i) {
                EXPECT_EQ(cut.log.Records.Get(i)->kindTag, whole.log.Records.Get(i)->kindTag);
                EXPECT_EQ(cut.log.Records.Get(i)->time, whole.log.Records.Get(i)->time);
            }
            const std::vector<Event> events = Events(cut.log);
            std::vector<std::string> named;
            for (std::size_t n = 0; n < events.size(); ++n) {
                const Event& was = wholeEvents[n];
                const Event& is = events[n];
                const bool held = lost >= was.firstPiece && lost < was.firstPiece + was.pieces;
                const std::size_t at = lost - was.firstPiece; // its second, when held
                for (std::size_t c = 0; c < 3; ++c) {
                    const auto& before = was.profile->minima[c];
                    const auto& after = is.profile->minima[c];
                    ASSERT_EQ(after.size(), before.size()) << c;
                    for (std::size_t s = 0; s < before.size(); ++s)
                        if (held && s == at)
                            EXPECT_TRUE(std::isnan(after[s])) << c << ' ' << s;
                        else
                            EXPECT_EQ(after[s], before[s]) << c << ' ' << s;
                }
                // Its extreme seconds are 19 up to 19 + its whole seconds.
                const std::size_t seconds =
                    std::size_t(std::ceil(was.record->duration * 86400 - 1e-9));
                const bool extremeLost = held && at >= 19 && at <= 19 + seconds;
                const bool swell = is.record->kindTag == Swell::KindTag;
                // The samples rise: a dip's extreme is its first second, a swell's its last.
                const std::size_t extremeAt = swell ? 19 + seconds : 19;
                if (extremeLost && at == extremeAt) {
                    const auto& side = swell ? was.profile->maxima : was.profile->minima;
                    const std::size_t next = swell ? extremeAt - 1 : extremeAt + 1;
                    EXPECT_EQ(is.record->extremeValue, side[is.record->channel][next]);
                } else {
                    EXPECT_EQ(is.record->extremeValue, was.record->extremeValue);
                }
                if (held)
                    named.push_back(std::string(swell ? "Swell" : "Dip") + " on phase " +
                        std::to_string(is.record->channel + 1) + " at " +
                        platform::dateTimeText(is.record->time, platform::RegionalFormats {}));
            }
            const std::string piece =
                "no. " + std::to_string(lost + 1) + " of " + std::to_string(kPieces);
            EXPECT_NE(cut.notice.find(piece), std::string::npos) << cut.notice;
            const std::string::size_type gaps = cut.notice.find("RMS profiles with gaps");
            EXPECT_EQ(gaps != std::string::npos, !named.empty()) << cut.notice;
            if (!named.empty()) {
                for (const std::string& event : named)
                    EXPECT_NE(cut.notice.find(event, gaps), std::string::npos) << cut.notice;
            }
            if (HasFailure())
                return;
        }
    }
}

// A piece the logger sent whole but with zero bytes carries no marker: it is skipped as every
// unmarked piece is, the notice speaks of no gap, and the swell's extreme is the highest of the
// samples that came (those after the zero piece close up).
TEST(LoggerLostCurvePieces, PieceSentAsZerosIsReadNotTakenForLost)
{
    for (const int mode : { 3, 4, 5 }) {
        SCOPED_TRACE(mode);
        // Piece 21 is read as second 20, the zero piece before it skipped.
        const Bytes image = OneEvent(mode, 1, 1, 0, 40, [mode](int i) {
            return i == 20 ? Bytes(decoders::LoggerCurvePieceSize(mode))
                           : loggertest::CurvePiece(mode, std::uint16_t(2000 + 3 * i),
                                 std::uint16_t(i == 21 ? 3000 : 2400));
        });
        const auto downloaded = Download(image);
        const Downloaded& d = *downloaded;
        EXPECT_EQ(d.notice, "");
        const std::vector<Event> events = Events(d.log);
        ASSERT_EQ(events.size(), 1u);
        const std::vector<float>& maxima = events[0].profile->maxima[0];
        ASSERT_EQ(maxima.size(), 39u);
        for (const float sample : maxima)
            EXPECT_FALSE(std::isnan(sample));
        EXPECT_EQ(events[0].record->extremeValue, maxima[20]);
        EXPECT_GT(maxima[20], maxima[19]);
    }
}

// A short dip whose extreme seconds never arrived, and the events of a memory without a curve
// section: each stays in the log with its time and duration, and its extreme is not known,
// so no view shows, exports or prints a number for it; the notice says it went without one.
TEST(LoggerLostCurvePieces, EventWithoutAnExtremeSampleKeepsNoExtremeValue)
{
    for (const int mode : { 3, 4, 5 }) {
        SCOPED_TRACE(mode);
        // 400 ms: the dip's extreme lies in seconds 19 and 20.
        const auto flat = [mode](int) { return loggertest::CurvePiece(mode, 2000, 2400); };
        const auto lost = Download(OneEvent(mode, 0, 0, 2, 40, flat), { 19, 20 });
        const auto none = Download(OneEvent(mode, 0, 0, 2, 0, flat));

        for (const LogDocument* log : { &lost->log, &none->log }) {
            const std::vector<Event> events = Events(*log);
            ASSERT_EQ(events.size(), 1u);
            const Dip& dip = *events[0].record;
            EXPECT_EQ(dip.kindTag, Dip::KindTag);
            EXPECT_NEAR(dip.duration * 86400, 0.4, 1e-6);
            EXPECT_FALSE(KnownExtreme(dip)) << dip.extremeValue;
            const auto cells = EventCellsOf(dip);
            ASSERT_TRUE(cells);
            EXPECT_FALSE(cells->value);
            EXPECT_TRUE(cells->duration);
        }
        EXPECT_EQ(Events(none->log)[0].profile, nullptr);
        // Told as kept without its value, never as taking it from the samples present.
        const std::string dip = "Dip on phase 1 at " +
            platform::dateTimeText(Events(lost->log)[0].record->time, platform::RegionalFormats {});
        EXPECT_NE(lost->notice.find("Dips and swells kept without an extreme value, as no curve "
                                    "piece of their extreme seconds was received: " +
                      dip),
            std::string::npos)
            << lost->notice;
        EXPECT_EQ(lost->notice.find("samples present"), std::string::npos) << lost->notice;
    }
}

} // namespace
