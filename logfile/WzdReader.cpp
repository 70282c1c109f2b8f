/*
 * Turns the bytes of a wzd log into a LogDocument and every failure into a result the user can be
 * told about. LoadWzdFile maps the file and hands the image to LoadWzdImage, which picks the path
 * by version: version 1.0 goes straight to its entries, later ones through the header, the
 * intervals and the entry loop. The reading helpers share one cursor that moves forward, so the
 * order of their reads is the file layout itself. They report faults by throwing, and LoadWzdImage
 * catches these and uses the last noted place to say where reading stopped. Pending groups are
 * flushed and time stamps corrected before the measurement start is taken.
 */
#include "logfile/WzdReader.h"

#include "logfile/BinaryCursor.h"
#include "logfile/FileAccess.h"
#include "logfile/ImpossibleTime.h"
#include "logfile/MappedFile.h"
#include "logfile/OpenRefusal.h"
#include "logfile/WzdBodyReader.h"
#include "logfile/WzdConversions.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdRefusal.h"
#include "logfile/WzdSettings.h"
#include "logfile/WzdTexts.h"
#include "model/EventKinds.h"
#include "model/LogDocument.h"
#include "model/RecordKinds.h"
#include "platform/core/Windows1252.h"

#include <cmath>
#include <memory>

namespace logfile {

using namespace wzd;

namespace {

std::string ansiText(BinaryCursor& in)
{
    return platform::windows1252ToUtf8(readLine(in));
}

// Returns false for a Q56-II log.
bool readHeader(BinaryCursor& in, Configuration& config)
{
    config.location = ansiText(in);
    config.client = ansiText(in);
    std::uint32_t lines = in.u32();
    while (lines > 0) {
        --lines;
        // The line stays raw here because its first byte decides: a zero byte ends the notes and
        // opens the settings block, while anything else, an empty line included, is a note.
        const std::string_view line = readLine(in);
        if (line.empty() || line.front() != '\0') {
            config.notes.push_back(platform::windows1252ToUtf8(line));
            continue;
        }
        // `lines` now counts what is left after this line. With a stored count of 5 and two notes,
        // the block gets the third line and 2 more to come.
        parseSettingsBlock(in, line, lines, config);
        // The instrument type can be tested only once the settings are parsed. A header that holds
        // only notes never gets here and is accepted.
        if (config.instrumentType == Instrument::AnalyserQ56)
            return false;
        break;
    }
    return true;
}

void readIdentification(BinaryCursor& in, Configuration& config)
{
    // After its code an identification takes 52 bytes: the time, the program version and three
    // fixed texts of 18, 10 and 12 bytes. A later identification entry overwrites the values of an
    // earlier one.
    IdentityEntry entry;
    entry.time = in.f64();
    if (!isStorableTime(Info::KindTag, entry.time))
        throw ImpossibleTimeError(TimedEntry::Identification, entry.time);
    entry.programVersion = in.u32();
    config.identityEntry = entry;
    config.LXVer = static_cast<std::int32_t>(entry.programVersion);
    config.model = platform::windows1252ToUtf8(in.bytes(18));
    config.firmware = platform::windows1252ToUtf8(in.bytes(10));
    config.serialNumber = platform::windows1252ToUtf8(in.bytes(12));
}

void readScreen(BinaryCursor& in, ScreenList& screens)
{
    auto screen = std::make_unique<MapaDeBits>();
    screen->time = in.f64();
    if (!isStorableTime(MapaDeBits::KindTag, screen->time))
        throw ImpossibleTimeError(TimedEntry::Screen, screen->time);
    const std::uint32_t size = in.u32();
    // Has to come before the resize, so that a damaged size is held against the bytes left in the
    // file before memory is asked for.
    in.requireItems(size, 1);
    screen->bytes.resize(size);
    in.readArray(screen->bytes.data(), size);
    // Added only when complete, so after a fault the size of the list plus one is the number of
    // the screen that failed.
    screens.push_back(std::move(screen));
}

// What an entry of this code holds, for the user.
TimedEntry entryOf(std::uint8_t code)
{
    if (code == MapaDeBits::KindTag)
        return TimedEntry::Screen;
    return code == Info::KindTag ? TimedEntry::Identification : TimedEntry::Record;
}

// Thrown when the progress stops a read.
struct ReadCancelled { };

void readEntries(BinaryCursor& in, int version, LogDocument& log, PendingGroups& groups,
    bool& oldWzdFile, ReadPlace& place, const ReadProgress& progress)
{
    Configuration& config = log.Config;
    // The header must have been parsed by now: instrument type, topology and application mode
    // decide below which records are built and how their bodies are read.
    BodyContext context { in, version, config.instrumentType, static_cast<unsigned>(config.Topol) };
    const bool inOut = config.appMode == kAppModeInOut;
    // The body is read before the record is added. A fault inside it leaves only whole records in
    // the log, and numbered() relies on that.
    auto readRecord = [&](RecordPtr record) {
        readRecordBody(context, *record);
        log.Records.Add(std::move(record));
    };
    // The 9 below is one byte of code plus eight of time. With 900 bytes left and an empty log, a
    // count of a million reserves 100 records; the loop still goes by the stored count and ends
    // with a fault when the bytes run out.
    const std::uint32_t entries = in.u32();
    // Each entry takes at least its code and a time: a damaged count reserves no more than
    // the file can hold.
    log.Records.Reserve(static_cast<std::uint32_t>(
        std::min<std::size_t>(entries, log.Records.Count() + in.remaining() / 9)));
    RecordArena& arena = log.Records.Arena();
    int groupCode = -1;
    for (std::uint32_t e = 0; e < entries; ++e) {
        // Asked before the entry is read, at entries 0, 4096, 8192 and so on: a log of 10000
        // entries makes three calls.
        if (progress && e % ReadProgressStep == 0 && !progress(e, entries))
            throw ReadCancelled {};
        // Set back before the code is read. If the file ends right there, the kind of the entry is
        // unknown and the fault is told as one of a record, not of the previous entry's kind.
        place.entry = TimedEntry::Record;
        const std::uint8_t code = in.u8();
        place.entry = entryOf(code);
        // The code of the file's first entry marks the start of each group. In the sequence 0, 2,
        // 87, 0 the second 0 ends the first group, so what is pending is flushed before that entry
        // is read.
        if (e == 0)
            groupCode = code;
        else if (code == groupCode) {
            if (inOut)
                groups.flushInOut();
            else
                groups.flushSpectra();
        }
        // Codes of older layouts and of entries that hold no record of their own first; every
        // other code is a record of its class with the body of its class.
        switch (code) {
        case RMSVoltPhN::KindTag:
        case RMSCurrent::KindTag:
        case PActiva::KindTag:
            if (inOut)
                groups.readInOut(context, code);
            else
                readRecord(constructForEntry(arena, code, config.instrumentType, config.Topol));
            break;
        // readRecordBody is given the record and not the entry code, so the class built here
        // settles how the body is read. Outside the in/out mode this code yields a TDD.
        case Vin::KindTag:
            if (inOut)
                readRecord(constructForEntry(arena, code, config.instrumentType, config.Topol));
            else
                readRecord(RecordPtr(
                    arena.New<TDD>(config.instrumentType, config.Topol, true, true).release()));
            break;
        case Espectro::KindTag:
        case EspectroF::KindTag:
            groups.readHarmonicSpectrum(context, code);
            oldWzdFile = true;
            break;
        case EspectroW::KindTag:
        case EspectroFW::KindTag:
            groups.readPowerSpectrum(context, code);
            oldWzdFile = true;
            break;
        case MapaDeBits::KindTag:
            readScreen(in, log.Screens);
            break;
        // One entry holds two bodies, one after the other, and gives two records. Their order must
        // stay, and record numbers can therefore run ahead of entry numbers.
        case InterEspectro::KindTag:
            readRecord(RecordPtr(arena.New<InterVHarm>().release()));
            readRecord(RecordPtr(arena.New<InterAHarm>().release()));
            break;
        case Info::KindTag:
            readIdentification(in, config);
            break;
        // Entries carry no length, so even a dropped one must be read through to its end for the
        // next code to be found.
        case InterWHarm::KindTag:
            in.f64();
            skipHarmonicsBody(context);
            break;
        default:
            // Codes without a class land here too, as the table is filled with TimeOnly first.
            // They take eight bytes after the code, add no record, and their time is not checked.
            if (bodyFamilyOf(code) == BodyFamily::TimeOnly) {
                in.f64();
                break;
            }
            readRecord(constructForEntry(arena, code, config.instrumentType, config.Topol));
        }
    }
}

double measurementStartOf(const qz::vector& records)
{
    // With two leading events and then measurements at times 3 and 4, i stops at 2 and the result
    // is 4, the time of the record after it. If the record at i is the last, its own time is used;
    // a log with nothing but events, or empty, gives 0.
    const std::uint32_t n = records.Count();
    std::uint32_t i = 0;
    while (i < n && IsEventTag(records.Item(i).kindTag))
        ++i;
    if (i + 1 < n)
        return records.Get(i + 1)->time;
    return i < n ? records.Get(i)->time : 0;
}

// The entry being read at a fault is the next one of its kind, as the user counts from 1.
ReadPlace numbered(ReadPlace place, const LogDocument& log)
{
    if (place.entry == TimedEntry::Record)
        place.number = std::uint64_t { log.Records.Count() } + 1;
    else if (place.entry == TimedEntry::Screen)
        place.number = log.Screens.size() + 1;
    return place;
}

WzdReadResult failure(WzdReadStatus status, std::string message, std::string reason)
{
    // Starts from a fresh result, so a failed read reports no legacy spectra and a start of 0
    // whatever was found before the fault.
    WzdReadResult result;
    result.status = status;
    result.message = std::move(message);
    result.reason = std::move(reason);
    return result;
}

} // namespace

WzdReadResult LoadWzdImage(
    const void* data, std::size_t size, LogDocument& log, const ReadProgress& progress)
{
    BinaryCursor in(data, size);
    WzdReadResult result;
    PendingGroups groups(log.Records);
    ReadPlace place;
    try {
        // A file shorter than the magic is taken as far as it goes; versionOfHeader then gives 0
        // and UnreadableHeaderText tells an empty file from a cut one.
        const std::string_view magic = in.bytes(std::min(size, kMagicBytes));
        const int version = versionOfHeader(magic);
        // Not a wzd file, or one of a version this program never wrote.
        if (!isAcceptedVersion(version)) {
            WzdReadResult refused =
                failure(WzdReadStatus::Unreadable, kCantReadFile, kCantReadFile);
            refused.detail = UnreadableHeaderText(magic);
            return refused;
        }
        if (version == 10) {
            place.entry = TimedEntry::Record;
            readVersion10Entries(in, log.Records);
        } else {
            if (!readHeader(in, log.Config))
                return failure(WzdReadStatus::UseAdvanced, kUseAdvanced, kUseAdvanced);
            log.Config.interval = in.f64();
            // The text "4.1" arrives here as 40, so such a file has one interval. Reading a second
            // one would shift every entry by eight bytes.
            if (version >= 42)
                log.Config.secondInterval = in.f64();
            readEntries(in, version, log, groups, result.oldWzdFile, place, progress);
            // The last group has no following entry to end it. Both flushes must precede the time
            // correction, which works on the records in the log.
            if (groups.spectraPending())
                groups.flushSpectra();
            if (groups.powerPairPending())
                groups.flushInOut();
            correctRecorderTimeStamps(log.Records, log.Config, version);
        }
    } catch (const ImpossibleTimeError& error) {
        WzdReadResult refused = failure(WzdReadStatus::Unreadable, kCantReadFile, error.what());
        // The error names its own entry kind, so the number is worked out from that and not from
        // `place`.
        const ReadPlace at = numbered({ error.Entry() }, log);
        refused.detail = ImpossibleTimeText(error.Entry(), at.number, error.Time());
        return refused;
    } catch (const ExcessError& error) {
        WzdReadResult refused = failure(WzdReadStatus::Unreadable, kCantReadFile, error.what());
        refused.detail = ExcessText(error, numbered(place, log));
        return refused;
    } catch (const CorruptFileError& error) {
        // Every other damage is a read past the end: the file, or a count in it, ends early.
        WzdReadResult refused = failure(WzdReadStatus::Unreadable, kCantReadFile, error.what());
        refused.detail = CutShortText(numbered(place, log));
        return refused;
    } catch (const std::bad_alloc&) {
        return failure(WzdReadStatus::OutOfMemory, kOutOfMemory, kOutOfMemory);
    } catch (const ReadCancelled&) {
        return failure(WzdReadStatus::Cancelled, {}, {});
    }
    result.measurementStart = measurementStartOf(log.Records);
    return result;
}

WzdReadResult LoadWzdFile(
    const std::filesystem::path& path, LogDocument& log, const ReadProgress& progress)
{
    const MappedFile file(path);
    if (!file.ok()) {
        if (file.failure().refusal == OpenRefusal::OutOfMemory)
            return failure(WzdReadStatus::OutOfMemory, kOutOfMemory, kOutOfMemory);
        WzdReadResult refused = failure(WzdReadStatus::Unreadable, kCantReadFile, kCantReadFile);
        refused.detail = OpenRefusalText(file.failure());
        return refused;
    }
    WzdReadResult result =
        LoadWzdImage(file.data(), file.size(), log, file.stopOnChange(progress));
    // Whatever was read of a changed file is not its log, even when it held together.
    if (file.changed()) {
        // Replaces any outcome, a cancelled or failed read included, since damage met in a
        // changing file may come from the change.
        result = failure(WzdReadStatus::Changed, kCantReadFile, kCantReadFile);
        result.detail = ChangedWhileReadText();
    }
    return result;
}

} // namespace logfile
