/*
 * Saves a log as a wzd file: magic, header texts, settings, then a counted run of entries.
 * SaveWzdFile stamps the version, opens the output and calls writeLog, which checks the header
 * texts before the first byte goes out and hands identity, records and screens to one EntryWriter.
 * An entry carries no length of its own, so every body must have exactly the fields and order the
 * reader expects, or all that follows is misread. Refusals travel as WriteFailedError up to
 * SaveWzdFile, which turns them into a result; commit() comes last, after a complete write.
 */
#include "logfile/WzdWriter.h"

#include "logfile/AtomicFileWriter.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdSettings.h"
#include "logfile/WzdTexts.h"
#include "model/ChannelMask.h"
#include "model/LogDocument.h"
#include "model/RecordKinds.h"
#include "platform/core/Windows1252.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace logfile {

using namespace wzd;

namespace {

// Writes entries as code, time and body. The instrument and the in/out mode are taken from the
// configuration once, at construction, because they change how some codes are written or whether
// they may be written.
class EntryWriter {
public:
    EntryWriter(AtomicFileWriter& out, const Configuration& config)
        : out_(out), instrumentType_(config.instrumentType), inOut_(config.appMode == kAppModeInOut)
    {
    }

    void write(const Base& record)
    {
        // The reader would refuse the whole file for either.
        if (!isStorableTime(record.kindTag, record.time))
            throw WriteFailedError(kCantWriteFile, SaveProblem::ImpossibleTime);
        if (!readsBackAsItsClass(record.kindTag))
            throw WriteFailedError(kCantWriteFile);
        out_.put(record.kindTag);
        out_.put(record.time);
        // The cast trusts the code: a record's kindTag must belong to its real class, or the body
        // is read from the wrong type.
        withRecordType(record.kindTag, [&]<class T>() { body(static_cast<const T&>(record)); });
    }

private:
    // The reader takes a code-105 entry for two harmonics records, and outside in/out logs a
    // code-144 entry for a time mark: their own bodies would misplace every later entry.
    bool readsBackAsItsClass(std::uint8_t tag) const
    {
        return tag != InterEspectro::KindTag && (tag != Vin::KindTag || inOut_);
    }

    // The body of the record's class, as the reader reads it (bodyFamilyOfClass).
    template<class T> void body(const T& r)
    {
        // The family is settled at compile time, so a record class whose family has no branch
        // below stops the build instead of writing an entry without its body.
        constexpr BodyFamily family = bodyFamilyOfClass<T>();
        if constexpr (family == BodyFamily::PerChannel)
            perChannel(r, 8);
        else if constexpr (family == BodyFamily::PeriodValues)
            periodValues(r);
        else if constexpr (family == BodyFamily::FourChannel)
            perChannel(r, 4);
        else if constexpr (family == BodyFamily::None)
            throw WriteFailedError(kCantWriteFile); // no body of this class is known
        else if constexpr (family == BodyFamily::TimeOnly) {
            // The code and the time are the whole entry.
        } else if constexpr (family == BodyFamily::SingleValue)
            singleValue(r);
        else if constexpr (family == BodyFamily::Flicker)
            flicker(r);
        else if constexpr (family == BodyFamily::Harmonics)
            harmonics(r);
        else if constexpr (family == BodyFamily::Spectrum)
            spectrum(r);
        else if constexpr (family == BodyFamily::Interruption)
            interruption(r);
        else if constexpr (family == BodyFamily::DipSwell)
            dipSwell(r);
        else if constexpr (family == BodyFamily::RapidChange)
            rapidChange(r);
        else if constexpr (family == BodyFamily::Transient)
            transient(r);
        else if constexpr (family == BodyFamily::RmsProfile)
            profile(r);
        else if constexpr (family == BodyFamily::Inrush)
            inrush(r);
        else if constexpr (family == BodyFamily::WaveEvent)
            waveEvent(r);
        else if constexpr (family == BodyFamily::Identification)
            identification(r);
        else if constexpr (family == BodyFamily::Screen)
            screen(r);
        else
            static_assert(kWithoutBranch<family>, "a wzd body without its writer");
    }

    // The parameter fixes the width at 32 bits, whatever integer type the caller passes.
    void count(std::uint32_t n) { out_.put(n); }

    void perChannel(const Medida& r, unsigned channels)
    {
        count(channels);
        // Values are packed: k counts the channels present so far, i the channels of the file.
        // With channels 0 and 3 present, slots 0 and 1 hold their values. A status byte goes out
        // for absent channels too, from the slot the next present channel will use: here channels
        // 1, 2 and 3 all carry the status of slot 1.
        unsigned k = 0;
        for (unsigned i = 0; i < channels; ++i) {
            const bool present = TestChannelBit(i, r.channelMask);
            out_.put<std::uint8_t>(present);
            out_.put(r.statusFlags[std::min(k, 7u)]);
            if (present) {
                out_.put(r.minValues[k]);
                out_.put(r.maxValues[k]);
                out_.put(r.avgValues[k]);
                ++k;
            }
        }
    }

    // The recorder's two channels 0 and 3 travel in positions 0 and 1.
    void recorderPeriodValues(const Medida& r)
    {
        // perChannel would mark positions 0 and 3 as present; here the same packed slots 0 and 1
        // are marked at positions 0 and 1, and positions 2 to 7 are absent and repeat the status
        // of slot 2.
        count(8);
        for (unsigned position = 0; position < 8; ++position) {
            const bool present = position < 2;
            const unsigned k = std::min(position, 2u); // the slot the reader puts it in
            out_.put<std::uint8_t>(present);
            out_.put(r.statusFlags[k]);
            if (present) {
                out_.put(r.minValues[k]);
                out_.put(r.maxValues[k]);
                out_.put(r.avgValues[k]);
            }
        }
    }

    template<class A> void counted(const A& values)
    {
        // Arrays with a fixed capacity are cut to it, others go out at their full size. The
        // elements are copied as they lie in memory, so the element type decides the file's
        // format.
        std::uint32_t n = values.size();
        if constexpr (requires { A::capacity(); })
            n = std::min(n, A::capacity()); // a count set past the storage is never written
        count(n);
        out_.putBytes(values.data(), n * sizeof(values[0]));
    }

    void periodValues(const Medida& r)
    {
        // 0x09 has bits 0 and 3 set, the one channel pair that takes the recorder's layout; any
        // other mask is written as for other instruments.
        if (instrumentType_ == Instrument::Recorder6250 && r.channelMask == 0x09)
            recorderPeriodValues(r);
        else
            perChannel(r, 8);
    }

    void singleValue(const UnbalanceVn& r)
    {
        // The same layout as perChannel with a single channel that is always present.
        count(1);
        out_.put<std::uint8_t>(1);
        out_.put(r.status);
        out_.put(r.minValue);
        out_.put(r.maxValue);
        out_.put(r.avgValue);
    }

    void flicker(const Pst& r)
    {
        // Values and status are indexed by channel here, not packed as in perChannel, so an absent
        // channel leaves a gap in the array and writes only its status.
        const std::uint32_t n = std::min(r.values.size(), kMaxChannels);
        count(n);
        for (unsigned i = 0; i < n; ++i) {
            const bool present = TestChannelBit(i, r.channelMask);
            out_.put<std::uint8_t>(present);
            out_.put(r.statusFlags[i]);
            if (present)
                out_.put(r.values[i]);
        }
    }

    void harmonics(const VHarm& r)
    {
        // The flag stands before the channel count. An absent channel has its status byte but no
        // count of orders.
        out_.put(r.flag);
        count(4);
        for (unsigned i = 0; i < 4; ++i) {
            const bool present = TestChannelBit(i, r.channelMask);
            out_.put<std::uint8_t>(present);
            out_.put(r.statusFlags[i]);
            if (present)
                counted(r.orders[i]);
        }
    }

    void spectrum(const Espectro& r)
    {
        // Unlike the harmonics, a spectrum has no status byte between the presence byte and the
        // values.
        count(8);
        for (unsigned i = 0; i < 8; ++i) {
            const bool present = TestChannelBit(i, r.channelMask);
            out_.put<std::uint8_t>(present);
            if (present)
                counted(r.spectra[i]);
        }
    }

    void interruption(const Interrupcion& r)
    {
        out_.put(r.duration);
        out_.put(r.channel);
    }

    void dipSwell(const Dip& r)
    {
        out_.put(r.duration);
        out_.put(r.extremeValue);
        out_.put(r.channel);
    }

    void rapidChange(const VRT& r)
    {
        out_.put(r.value);
        out_.put(r.channel);
    }

    void transient(const Transitorio& r)
    {
        // Goes before the channel count; as in a spectrum, no status byte accompanies the
        // channels.
        out_.put(r.extra2);
        count(8);
        for (unsigned i = 0; i < 8; ++i) {
            const bool present = TestChannelBit(i, r.channelMask);
            out_.put<std::uint8_t>(present);
            if (present)
                counted(r.samples[i]);
        }
    }

    void profile(const PerfilRMS& r)
    {
        out_.put(r.sampleInterval);
        // These three bytes tell which of the series below follow for each present channel, so the
        // writing further down must test the same fields.
        out_.put(r.hasValues);
        out_.put(r.hasAverages);
        out_.put(r.hasMinima);
        for (unsigned i = 0; i < 8; ++i)
            out_.put(r.statusFlags[i]);
        count(8);
        for (unsigned i = 0; i < 8; ++i) {
            // Presence comes from profileMask, not from the channelMask that the other bodies use.
            const bool present = TestChannelBit(i, r.profileMask);
            out_.put<std::uint8_t>(present);
            if (!present)
                continue;
            // Maxima, averages, minima is the order in the file, and hasValues is the flag that
            // governs the maxima. Each series has its own count, so their lengths may differ.
            if (r.hasValues)
                vector(r.maxima[i]);
            if (r.hasAverages)
                vector(r.averages[i]);
            if (r.hasMinima)
                vector(r.minima[i]);
        }
    }

    void vector(const std::vector<float>& values)
    {
        count(static_cast<std::uint32_t>(values.size()));
        out_.putBytes(values.data(), values.size() * sizeof(float));
    }

    void inrush(const InrushCurrent& r)
    {
        out_.put(r.extra1);
        out_.put(r.extra3);
        out_.put(r.extra4);
        // byte2 goes out before byte1 and decides on trace1, while byte1 decides on trace2. A
        // trace left out has no count either.
        out_.put(r.byte2);
        out_.put(r.byte1);
        out_.put(r.extra5);
        out_.put(r.extra6);
        for (unsigned i = 0; i < 8; ++i)
            out_.put(r.statusFlags[i]);
        if (r.byte2)
            counted(r.trace1);
        if (r.byte1)
            counted(r.trace2);
    }

    void waveEvent(const EventoVelka& r)
    {
        // The file gives every channel one count: the longest, so that no sample is cut.
        std::uint32_t samples = r.timeAxis.size();
        for (unsigned ch = 0; ch < std::min(r.waves.size(), 8u); ++ch)
            samples = std::max(samples, r.waves[ch].samples.size());
        // The reader would refuse the whole file.
        if (samples > kMaxWaveEventSamples)
            throw WriteFailedError(kCantWriteFile, SaveProblem::Other,
                texts::Fill(texts::Catalogue(N_("A wave event holds %1 samples per channel, "
                                                "where a wzd file has room for %2.")),
                    { std::to_string(samples), std::to_string(kMaxWaveEventSamples) }));
        // Five cycles when the samples split evenly into them, else one cycle holding every
        // sample, so that no sample is lost.
        // An event without samples is written as no cycles of one sample: a cycle length of
        // 0 marks a damaged file.
        const std::uint32_t cycles = samples == 0 ? 0 : samples >= 3000 && samples % 5 == 0 ? 5 : 1;
        // 3000 samples make 5 cycles of 600, 3001 make 1 cycle of 3001, and 2500 stay 1 cycle
        // although they divide by 5, being fewer than 3000. In every case cycles times perCycle is
        // the number of samples written per channel.
        const std::uint32_t perCycle = samples == 0 ? 1 : samples / cycles;
        count(8);
        count(cycles);
        count(perCycle);
        // No series has a count of its own, so each must fill exactly `samples` places. With 3000
        // samples, a wave of 2400 is followed by 600 zeros.
        auto firstSamples = [&](const unbounded_array<double>& values) {
            const std::uint32_t have = std::min(values.size(), samples);
            out_.putBytes(values.data(), have * sizeof(double));
            for (std::uint32_t j = have; j < samples; ++j)
                out_.put(0.0);
        };
        firstSamples(r.timeAxis);
        // Stands in for channels the event does not have, so that they are written as zeros
        // throughout.
        static const unbounded_array<double> none;
        for (unsigned ch = 0; ch < 8; ++ch)
            firstSamples(ch < r.waves.size() ? r.waves[ch].samples : none);
        // This count comes from cycleInfo and is independent of the cycles chosen above for the
        // samples.
        const std::uint32_t q = r.cycleInfo.size();
        count(q);
        count(8);
        // One value per entry of cycleInfo, with 0 where cycleValues is shorter; surplus values
        // are left out.
        for (std::uint32_t k = 0; k < q; ++k)
            out_.put(k < r.cycleValues.size() ? r.cycleValues[k] : 0.0);
        for (std::uint32_t k = 0; k < q; ++k)
            out_.putBytes(r.cycleInfo[k].values.data(), sizeof(r.cycleInfo[k].values));
    }

    void identification(const Info& r)
    {
        out_.put(r.programVersion);
        // The three texts have fixed widths and no count, so all their bytes are written, whatever
        // they hold.
        out_.putBytes(r.model.data(), 18);
        out_.putBytes(r.firmware.data(), 10);
        out_.putBytes(r.serial.data(), 12);
    }

    // A screen found among the records is written whole; the reader files it with the screens.
    void screen(const MapaDeBits& r) { counted(r.bytes); }

    AtomicFileWriter& out_;
    Instrument instrumentType_;
    bool inOut_;
};

void text(AtomicFileWriter& out, std::string_view bytes)
{
    if (bytes.size() > kMaxLineBytes) // a longer line would make the file unreadable
        throw WriteFailedError(kCantWriteFile);
    // The length counts encoded bytes, so callers convert to Windows-1252 before the call.
    out.put(static_cast<std::uint32_t>(bytes.size()));
    out.putBytes(bytes.data(), bytes.size());
}

// The identification entry a reader found, written back from the configuration's identity.
Info identityRecord(const Configuration& c)
{
    Info info;
    // Needs identityEntry to be set, which writeLog tests before it calls.
    info.time = c.identityEntry->time;
    info.programVersion = c.identityEntry->programVersion;
    const auto fill = [](auto& field, std::size_t width, const std::string& utf8) {
        const std::string bytes = platform::utf8ToWindows1252(utf8);
        // Text beyond the width is dropped, so a serial number of 14 bytes keeps its first 12; a
        // shorter one leaves the rest of the field as a new Info has it.
        std::copy_n(bytes.begin(), std::min(bytes.size(), width), field.begin());
    };
    fill(info.model, 18, c.model);
    fill(info.firmware, 10, c.firmware);
    fill(info.serial, 12, c.serialNumber);
    return info;
}

// Why a header text of `c` cannot be kept, naming it; empty when every line fits. The free texts
// are the user's own and a wzdx keeps them whole, so they are told here, not refused on opening.
std::string overlongHeaderText(const Configuration& c)
{
    // Measured as encoded, because that is what text() will compare with the limit.
    const auto overlong = [](SettingsText which, const std::string& utf8) {
        const std::size_t bytes = platform::utf8ToWindows1252(utf8).size();
        return bytes > kMaxLineBytes ? tooLongText(which, bytes) : std::string();
    };
    std::string why = overlong(SettingsText::Location, c.location);
    if (why.empty())
        why = overlong(SettingsText::Client, c.client);
    // The first text found too long is the one reported, so later notes are passed over once `why`
    // is filled.
    for (const std::string& note : c.notes)
        if (why.empty())
            why = overlong(SettingsText::Note, note);
    return why.empty() ? overlongSettingsText(c) : why;
}

// False when the progress stopped the save before its end.
bool writeLog(AtomicFileWriter& out, const LogDocument& log, const SaveProgress& progress)
{
    const Configuration& c = log.Config;
    // Done before the first byte, so that the user is told which text to shorten; text() alone
    // would refuse it without a name.
    if (const std::string overlong = overlongHeaderText(c); !overlong.empty())
        throw WriteFailedError(kCantWriteFile, SaveProblem::Other, overlong);
    out.putBytes(kWrittenMagic.data(), kWrittenMagic.size());
    text(out, platform::utf8ToWindows1252(c.location));
    text(out, platform::utf8ToWindows1252(c.client));
    // One count covers the notes and the settings lines together: 3 notes give 15. The 12 must
    // change along with the number of lines settingsLines returns.
    out.put(static_cast<std::uint32_t>(c.notes.size() + 12));
    for (const std::string& note : c.notes)
        text(out, platform::utf8ToWindows1252(note));
    for (const std::string& line : settingsLines(c))
        text(out, line);
    // Written for every log, while parseWritten reads the fields down to lastValue by version. So
    // kWriterProgramVersion must be one that takes them all: 4031 to 4034, or 4201 and above.
    out.put(c.dateTimes[0]);
    out.put(c.dateTimes[1]);
    out.put(c.settingBytes[0]);
    out.put(c.settingBytes[1]);
    out.put(c.lastValue);
    out.put(c.interval);
    out.put(c.secondInterval);
    // A log with an identity record writes that; otherwise the identity a reader kept.
    const bool identity = c.identityEntry && log.Records.CountOfKind(Info::KindTag) == 0;
    // Must equal the number of write calls below. The flag adds 0 or 1: 100 records, 2 screens and
    // a kept identity give 103.
    out.put(static_cast<std::uint32_t>(log.Records.Count() + log.Screens.size() + identity));
    EntryWriter entries(out, c);
    if (identity)
        entries.write(identityRecord(c));
    const qz::vector::ReadPass pass(log.Records);
    const std::uint32_t count = log.Records.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Asks at record 0 and then once every SaveProgressStep records; an empty function means
        // that nobody is watching and nothing can stop the save.
        if (progress && i % SaveProgressStep == 0 && !progress(i, count))
            return false;
        entries.write(*log.Records.Get(i));
    }
    for (const auto& screen : log.Screens)
        entries.write(*screen);
    // The last call reports the end, and its answer still counts: false here also keeps the file
    // from being committed.
    return !progress || progress(count, count);
}

} // namespace

WzdWriteResult SaveWzdFile(
    const std::filesystem::path& path, LogDocument& log, const SaveProgress& progress)
{
    // Has to come before writeLog, because the settings line carries this number. It changes the
    // caller's log, whatever the outcome of the save.
    log.Config.LXVer = kWriterProgramVersion;
    try {
        AtomicFileWriter out(path.string());
        if (!writeLog(out, log, progress)) {
            // A stop by the user is no failure: it has no message and no problem, and `cancelled`
            // tells the two apart.
            WzdWriteResult stopped{ false, {}, SaveProblem::None, {} };
            stopped.cancelled = true;
            return stopped;
        }
        // Reached only when writeLog has written everything; a stop or an exception leaves the
        // block earlier.
        out.commit();
    } catch (const WriteFailedError& error) {
        return { false, error.what(), error.Problem(), error.Detail() };
    } catch (const std::bad_alloc&) {
        // Running out of memory gives the general message without detail. Exceptions of other
        // types go on to the caller.
        return { false, kCantWriteFile, SaveProblem::Other, {} };
    }
    return {};
}

} // namespace logfile
