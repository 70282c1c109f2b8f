/*
 * Turns a logger's memory image into screen bitmaps, configuration values and records, and takes
 * back what it added when the image is refused. The directory is read first, since it gives the
 * offsets and counts of the sections; then come the screens, the settings, the scales worked out
 * from them, and the records. Configuration and screens are built in local copies and handed over
 * at the end, while records go straight into the caller's list and are removed again on refusal.
 * Records and screens left out one by one do not refuse the image; they are gathered into notices.
 */
#include "decoders/Decode6280Memory.h"

#include "decoders/InstrumentDecoder.h"
#include "decoders/LoggerEventRecords.h"
#include "decoders/LoggerHarmonicsRecords.h"
#include "decoders/LoggerPowerRecords.h"
#include "decoders/LoggerTrendRecords.h"
#include "decoders/draw/SavedScreenRenderer.h"
#include "model/Configuration.h"
#include "model/MapaDeBits.h"
#include "model/RecordOperations.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <memory>
#include <string>
#include <vector>

namespace decoders {

namespace {

// None covers a mode with no record layout here: no records are read, but the settings and saved
// screens are still taken.
enum class ModeGroup { Trend, Events, Harmonics, Power, None };

// appMode is the value stored in the configuration, numbered differently from the logger's own
// mode: settings mode 8 gives Harmonics with appMode 1, and mode 4 gives Events with appMode 3.
struct ModeRow {
    ModeGroup group;
    std::int32_t appMode;
};

// Within each group the first mode is three-phase, the second split-phase, the third single.
ModeRow ModeRowOf(int applicationMode)
{
    // The numbering has holes: 6 and 10 fall to the default just as negative values and those
    // above 13 do.
    switch (applicationMode) {
    case 0:
    case 1:
    case 2:
        return { ModeGroup::Trend, 0 };
    case 3:
    case 4:
    case 5:
        return { ModeGroup::Events, 3 };
    case 7:
    case 8:
    case 9:
        return { ModeGroup::Harmonics, 1 };
    case 11:
    case 12:
    case 13:
        return { ModeGroup::Power, 2 };
    default:
        return { ModeGroup::None, 0 };
    }
}

// Names in `undated` those it leaves out for an impossible time stamp.
void AppendScreens(LoggerImage image, std::uint32_t offset, std::uint32_t count,
    LoggerSectionName section, draw::SavedScreenRenderer& renderer,
    std::span<const std::uint8_t> bmp, ScreenList& bitmaps, texts::NumberRuns& undated,
    const platform::RegionalFormats& formats)
{
    // The loop below has no bounds check of its own; it relies on this cursor covering count
    // records of kLoggerScreenBytes each.
    logfile::BinaryCursor cursor = LoggerSection(image, offset, count, kLoggerScreenBytes, section);
    // Stays empty until a screen has a sound time. With screens 0 and 2 undated and 1 sound, 0 is
    // named without a time and 2 as after the time of 1.
    std::optional<double> lastKept;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The whole record is taken before its time is looked at, so that skipping an undated one
        // still leaves the cursor at the start of the next.
        const auto* record =
            reinterpret_cast<const std::uint8_t*>(cursor.bytes(kLoggerScreenBytes).data());
        // The time stamp starts 36 bytes into the screen record.
        logfile::BinaryCursor stamp(record + 36, kLoggerTimeBytes);
        const auto time = LoggerDateTime(ReadLoggerTime(stamp), 0);
        if (!time) {
            AddUndated(undated, i, lastKept, formats);
            continue;
        }
        lastKept = time;
        renderer.RenderSavedScreen(
            std::span<const std::uint8_t, kLoggerScreenBytes>(record, kLoggerScreenBytes));
        renderer.WriteScreenBmp();
        auto bitmap = std::make_unique<MapaDeBits>();
        bitmap->time = *time;
        // The renderer draws each screen into the same bmp buffer, so the bitmap needs its own
        // copy before the next turn overwrites it.
        bitmap->bytes.resize(static_cast<std::uint32_t>(bmp.size()));
        std::copy(bmp.begin(), bmp.end(), bitmap->bytes.begin());
        bitmaps.push_back(std::move(bitmap));
    }
}

// Only the event decoder is given `lost`, because event profiles are where gaps in the download
// are reported. A group of None reports nothing left out.
LoggerRecordsLeftOut DecodeRecordsOf(ModeGroup group, LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrument, const platform::RegionalFormats& formats, std::span<const ImageGap> lost)
{
    switch (group) {
    case ModeGroup::Trend:
        return DecodeTrendRecords(image, records, directory, settings, scales, instrument, formats);
    case ModeGroup::Harmonics:
        return DecodeHarmonicsRecords(
            image, records, directory, settings, scales, instrument, formats);
    case ModeGroup::Power:
        return DecodePowerRecords(image, records, directory, settings, scales, instrument, formats);
    case ModeGroup::Events:
        return DecodeEventRecords(image, records, directory, settings, scales, formats, lost);
    case ModeGroup::None:
        break;
    }
    return {};
}

// Records are read by the settings' mode. When the directory, by whose mode the download laid
// them out, names another, that is the likely cause of records that run past the image's end
// or show impossible times, and the user is told both.
std::string ModesText(const LoggerDirectory& directory, const LoggerSettings& settings)
{
    if (directory.mode == settings.applicationMode)
        return {};
    return texts::Fill(texts::Catalogue(N_("The logger's settings name recording mode %1, its "
                                           "memory directory mode %2; the records were read by "
                                           "the settings' mode.")),
        { std::to_string(settings.applicationMode), std::to_string(directory.mode) });
}

// Events whose RMS profile has gaps, each by its kind, phase and start: those whose extreme
// comes from the samples present apart from the dips and swells that lost every extreme second.
// The lists name no count, which would ask a plural form of the heading.
std::string ProfileGapsText(
    const std::vector<LoggerEventWithGap>& gaps, const platform::RegionalFormats& formats)
{
    // Run once for each value of extremeLost, so every event lands in exactly one of the two
    // lists, in its original order.
    const auto listed = [&](bool extremeLost) {
        std::string events;
        std::size_t named = 0;
        for (const LoggerEventWithGap& gap : gaps) {
            if (gap.extremeLost != extremeLost)
                continue;
            // Tested before an event is added, so the dots appear only when at least one more
            // event would follow; a list of exactly kRunsNamed events ends without them.
            if (named == texts::NumberRuns::kRunsNamed) {
                events += ", ...";
                break;
            }
            if (named++ > 0)
                events += ", ";
            events += texts::Fill(texts::Catalogue(N_("%1 on phase %2 at %3")),
                { texts::Catalogue(gap.kind), std::to_string(gap.phase),
                    platform::dateTimeText(gap.start, formats) });
        }
        return events;
    };
    std::string notice;
    if (const std::string events = listed(false); !events.empty())
        notice = texts::Fill(texts::Catalogue(N_("RMS profiles with gaps where curve pieces were "
                                                 "not received (extreme values come from the "
                                                 "samples present): %1")),
            { events });
    if (const std::string events = listed(true); !events.empty())
        notice = JoinNotices(notice,
            texts::Fill(texts::Catalogue(N_("Dips and swells kept without an extreme value, as "
                                            "no curve piece of their extreme seconds was "
                                            "received: %1")),
                { events }));
    return notice;
}

// The whole records before the image's end make the log; the user learns how many are missing,
// and when the events lack their profiles or seconds of them, why.
std::string RecordsCutNotice(const LoggerDirectory& directory, const LoggerSettings& settings,
    const LoggerRecordsLeftOut& leftOut, const platform::RegionalFormats& formats)
{
    std::string notice;
    // Differing modes are mentioned only when records were lost; a log read whole gives no cause
    // to tell the user of them.
    if (leftOut.pastEnd > 0 || !leftOut.undated.Empty())
        notice = ModesText(directory, settings);
    if (leftOut.pastEnd > 0)
        notice = JoinNotices(notice,
            texts::Fill(texts::Catalogue(N_("Records past the end of the downloaded memory "
                                            "were left out of the log: %1")),
                { std::to_string(leftOut.pastEnd) }));
    if (leftOut.profilesUnplaced)
        notice = JoinNotices(notice,
            texts::Catalogue(N_("The first event record was not received, and the event "
                                "profiles are found by it: the events were kept without their "
                                "RMS profiles and extreme values.")));
    return JoinNotices(notice, ProfileGapsText(leftOut.profileGaps, formats));
}

// Removes what a refused decoding added: the log is new, so every record past `keep` is ours.
void DropRecordsFrom(qz::vector& records, std::uint32_t keep)
{
    // Each record is unlinked before it is deleted, so the list never holds a pointer to a freed
    // one. Records below `keep` are not touched.
    while (records.Count() > keep) {
        Base* last = records.Last();
        records.RemoveLast();
        DeleteRecord(last);
    }
}

} // namespace

// Both sections are gathered in a local list first, so a throw from the second leaves the caller's
// list without the thumbnails of the first. An empty optional means a bad directory, whereas a
// result with empty runs means that no screen was left out.
std::optional<LoggerScreensLeftOut> DecodeSavedScreens(
    LoggerImage image, ScreenList& bitmaps, const platform::RegionalFormats& formats)
{
    const auto directory = ReadLoggerDirectory(image);
    if (!directory)
        return std::nullopt;
    // AppendScreens passes the renderer a view of kLoggerScreenBytes, so the two sizes have to
    // stay equal.
    static_assert(kLoggerScreenBytes == draw::kScreenRecordSize);
    auto renderer = std::make_unique<draw::SavedScreenRenderer>();
    std::vector<std::uint8_t> bmp(draw::kScreenBmpSize);
    // The renderer writes into this buffer and AppendScreens reads from it, so it must keep its
    // size and place until both calls below are done.
    renderer->SetScreenBmpOutput(bmp);
    ScreenList made;
    LoggerScreensLeftOut undated;
    AppendScreens(image, directory->thumbnailOffset, directory->thumbnailCount,
        LoggerSectionName::Thumbnails, *renderer, bmp, made, undated.thumbnails, formats);
    AppendScreens(image, directory->screenOffset, directory->screenCount,
        LoggerSectionName::Screens, *renderer, bmp, made, undated.screens, formats);
    for (auto& bitmap : made)
        bitmaps.push_back(std::move(bitmap));
    return undated;
}

LoggerDecodeResult Decode6280Memory(Configuration& config, qz::vector& records, LoggerImage image,
    ScreenList& bitmaps, const LoggerIdentity& identity, const platform::RegionalFormats& formats,
    std::span<const ImageGap> lost)
{
    // A bad directory returns a count of 0 with an empty error, which sets it apart from the
    // refusals below that give a reason.
    const auto directory = ReadLoggerDirectory(image);
    if (!directory)
        return {};
    ScreenList screens;
    // The mark down to which a refusal empties the list again.
    const std::uint32_t recordsBefore = records.Count();
    // Written into `config` only once the image is taken.
    Configuration decoded(config);
    LoggerDecodeResult result;
    try {
        const LoggerScreensLeftOut screensLeftOut =
            DecodeSavedScreens(image, screens, formats).value_or(LoggerScreensLeftOut {});
        result.undatedScreens = screensLeftOut.thumbnails.Count() + screensLeftOut.screens.Count();
        logfile::BinaryCursor settingsBlock = LoggerSection(image, directory->settingsOffset, 1,
            kLoggerSettingsBytes, LoggerSectionName::SettingsBlock);
        const LoggerSettings settings = ReadLoggerSettings(settingsBlock);
        // Must come before the scales and the records: the scales use the nominal voltage in
        // `decoded`, and the record decoders its instrument type.
        ApplyLoggerSettings(settings, identity, decoded);
        // Without a usable interval in the settings, the one copied from `config` stays.
        if (const auto interval = LoggerInterval(settings))
            decoded.interval = *interval;
        const LoggerScales scales = MakeLoggerScales(settings, decoded.VNom);
        const ModeRow row = ModeRowOf(settings.applicationMode);
        // An error while reading records is thrown again as a LoggerImageError with the differing
        // modes put before it. The outer handler catches that one and undoes the records already
        // added.
        try {
            const LoggerRecordsLeftOut leftOut = DecodeRecordsOf(row.group, image, records,
                *directory, settings, scales, decoded.instrumentType, formats, lost);
            result.notice = RecordsCutNotice(*directory, settings, leftOut, formats);
            result.undatedRecords = leftOut.undated.Count();
            result.undatedNotice = JoinNotices(
                UndatedNotice(N_("Records"), leftOut.undated, directory->recordCount),
                JoinNotices(
                    UndatedNotice(N_("Screens"), screensLeftOut.screens, directory->screenCount),
                    UndatedNotice(
                        N_("Thumbnails"), screensLeftOut.thumbnails, directory->thumbnailCount)));
        } catch (const std::runtime_error& e) {
            throw LoggerImageError(JoinNotices(ModesText(*directory, settings), e.what()));
        }
        // For an unknown mode the configuration keeps the appMode it came with.
        if (row.group != ModeGroup::None)
            decoded.appMode = row.appMode;
    } catch (const LoggerImageError& e) {
        // Only the records need undoing here: `screens` and `decoded` are local and vanish with
        // the return.
        DropRecordsFrom(records, recordsBefore);
        return { 0, e.what() };
    } catch (const logfile::CorruptFileError& e) {
        DropRecordsFrom(records, recordsBefore);
        return { 0, e.what() };
    }
    // Counted before the screens are moved over; afterwards they would count twice, as the
    // moved-from entries remain in `screens`. Five records and two screens, with `bitmaps` empty,
    // give 7.
    result.count = static_cast<int>(records.Count() + bitmaps.size() + screens.size());
    // Nothing kept because every record lay past the end or every time stamp was impossible:
    // that is the reason the download is refused, not an empty memory.
    if (result.count == 0)
        return { 0, JoinNotices(result.notice, result.undatedNotice) };
    // Copies the ConfigurationFields part alone; whatever else Configuration holds keeps the
    // caller's values. Standing after the check for a count of 0, it leaves `config` unchanged on
    // refusal.
    static_cast<ConfigurationFields&>(config) = static_cast<const ConfigurationFields&>(decoded);
    for (auto& bitmap : screens)
        bitmaps.push_back(std::move(bitmap));
    return result;
}

} // namespace decoders
