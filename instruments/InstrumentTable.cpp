/*
 * Holds the instruments as one table of data and callables, built on first use, and answers
 * lookups from it. An identification code goes through Identify to a row; the row's createDownload
 * then builds the protocol and may bind its callbacks to the caller's DownloadSession. Later steps
 * such as selectArea get that protocol back as the base type and cast it down. The lookups hand
 * out pointers into the rows, and ReplaceDecoder changes the same rows, so a replaced decoder
 * shows through pointers already held.
 */
#include "instruments/InstrumentTable.h"

#include "decoders/ClampMeterDecoder.h"
#include "decoders/LoggerMemoryDecoder.h"
#include "decoders/RecorderDecoder.h"
#include "instruments/PacedRecorderProtocol.h"
#include "instruments/Protocolo582.h"
#include "instruments/Protocolo6280.h"
#include "instruments/ReplyCodes.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace instruments {

namespace {

// The rows keep only the addresses of these two decoders, so they must live as long as the table.
const decoders::LoggerMemoryDecoder loggerDecoder;
const decoders::RecorderDecoder recorderDecoder;

// The lambdas hold the session by reference, so it must still exist whenever the protocol calls
// one. Steps of the pace timer go through RunStep and not straight into the protocol.
std::unique_ptr<Protocolo> CreateRecorderDownload(DownloadSession& session)
{
    auto protocol = std::make_unique<PacedRecorderProtocol>(
        [&session](const std::function<void()>& step) { session.RunStep(step); });
    protocol->OnIdentity = [&session](IdentityText which, const std::string& text) {
        session.SetIdentity(which, text);
    };
    return protocol;
}

// The cast is unchecked: it holds only for a protocol that is a Protocolo6250, as the one from
// CreateRecorderDownload is. Another row's protocol here would be undefined behaviour.
Protocolo6250& Recorder(Protocolo& protocol)
{
    return static_cast<Protocolo6250&>(protocol);
}

std::unique_ptr<Protocolo> CreateClampMeterDownload(DownloadSession& session)
{
    auto download = std::make_unique<Protocolo582>();
    download->OnAreas = [&session](bool area1, bool area2, bool area3) {
        session.OfferAreas(area1, area2, area3);
    };
    download->OnIdentity = [&session](IdentityText which, const std::string& text) {
        session.SetIdentity(which, text);
    };
    download->OnNotResponding = [&session] { session.Tell("Cadena582NotResponding"); };
    return download;
}

// Gives the English text only; translating it is left to the caller. A code outside the two cases
// gives nullptr, so the result needs a check before use.
const char* LoggerFailure(int code)
{
    switch (code) {
    case Protocolo6280::FinishedUnknownLayout:
        return N_("The logger recorded in a mode this program cannot read; nothing was "
                  "downloaded.");
    case Protocolo6280::FinishedDamagedDirectory:
        return N_("The logger's memory directory is damaged; nothing was downloaded.");
    default:
        return nullptr;
    }
}

std::vector<InstrumentRow>& Rows()
{
    // Built at the first call and kept to the program's end. Nothing adds or removes rows
    // afterwards, so pointers into the vector stay valid. Designated initialisers must follow the
    // field order of InstrumentRow.
    static std::vector<InstrumentRow> rows {
        // The recorder keeps the line of its identification: 500000 Bd with handshake. The
        // settings dialect ends its download with a code of its own.
        { .instrument = Instrument::Recorder6250,
            .finishCodes = "1S",
            .typeText = "6250",
            .portTypeText = "6250",
            .probe = Probe::Recorder,
            .directoryAnswer = { nullptr, nullptr },
            .probeBeforeAnalyser = false,
            .line = std::nullopt,
            .logLine = N_("XMODEM device"),
            .createDownload = CreateRecorderDownload,
            .failure = nullptr,
            .after = AfterDownload::KeepMeasuring,
            .restartRecording = [](Protocolo& protocol) { Recorder(protocol).RestartRecording(); },
            .eraseMemory = [](Protocolo& protocol) { Recorder(protocol).EraseMemory(); },
            .selectArea = nullptr,
            .decoder = &recorderDecoder,
            // Single-phase: its logs take wiring 2 whatever the download said.
            .fixedWiring = 2,
            .port = { "DREXO 6250", "DREXO KS6250" } },
        // The clamp meter's own port names it; its download asks for the area first.
        { .instrument = Instrument::ClampMeter582,
            .finishCodes = "3",
            .typeText = "Drexo 582",
            .portTypeText = "Drexo 582",
            .probe = Probe::ByPortEntry,
            .directoryAnswer = { "{250,", N_("Drexo 582 Detected") },
            .probeBeforeAnalyser = false,
            .line = SerialLineSetup { 115200, true },
            .logLine = nullptr,
            .createDownload = CreateClampMeterDownload,
            .failure = nullptr,
            .after = AfterDownload::ChooseArea,
            .restartRecording = nullptr,
            .eraseMemory = nullptr,
            .selectArea = [](Protocolo& download,
                              int area) { static_cast<Protocolo582&>(download).SelectArea(area); },
            .decoder = &decoders::ClampMeterDecoder::installed(),
            .fixedWiring = std::nullopt,
            .port = { "Drexo 582", "DREXO 582" } },
        // The logger speaks on the line the identification left: 115200 Bd, no handshake.
        { .instrument = Instrument::Logger6280,
            .finishCodes = "F",
            .typeText = "6280",
            .portTypeText = "6280USB",
            .probe = Probe::Logger,
            // Its directory answer leads on to the version and identity questions.
            .directoryAnswer = { nullptr, nullptr },
            .probeBeforeAnalyser = true,
            .line = std::nullopt,
            .logLine = "DX6280",
            .createDownload = [](DownloadSession&) { return std::make_unique<Protocolo6280>(); },
            .failure = LoggerFailure,
            .after = AfterDownload::HandOver,
            .restartRecording = nullptr,
            .eraseMemory = nullptr,
            .selectArea = nullptr,
            .decoder = &loggerDecoder,
            .fixedWiring = std::nullopt,
            .port = { "Drexo 6280", "DREXO 6280" } },
    };
    return rows;
}

// The first match wins, so of two rows with the same key the later is never found. The pointer
// leads into the caller's rows and lasts as long as they do; no match gives nullptr.
template<class Match>
const InstrumentRow* Find(std::span<const InstrumentRow> rows, Match match)
{
    const auto it = std::find_if(rows.begin(), rows.end(), match);
    return it != rows.end() ? &*it : nullptr;
}

} // namespace

std::span<const InstrumentRow> InstrumentTable()
{
    return Rows();
}

const InstrumentRow* InstrumentRowOf(Instrument instrument, std::span<const InstrumentRow> rows)
{
    return Find(rows, [&](const InstrumentRow& row) { return row.instrument == instrument; });
}

const InstrumentRow* InstrumentRowOf(Instrument instrument)
{
    return InstrumentRowOf(instrument, InstrumentTable());
}

const InstrumentRow* InstrumentRowOfPort(
    std::string_view display, std::span<const InstrumentRow> rows)
{
    return Find(rows, [&](const InstrumentRow& row) { return display == row.port.display; });
}

// Compares the characters with typeText alone, not with portTypeText: "6280" finds the logger's
// row, while "6280USB" finds none.
const InstrumentRow* InstrumentRowOfType(
    std::string_view typeText, std::span<const InstrumentRow> rows)
{
    return Find(rows, [&](const InstrumentRow& row) { return typeText == row.typeText; });
}

// Changes the shared table, so the new decoder holds for later lookups too. The row does not own
// it: the caller keeps it alive while it is installed. nullptr comes back for an instrument
// without a row, and also when the row had no decoder.
const decoders::InstrumentDecoder* ReplaceDecoder(
    Instrument instrument, const decoders::InstrumentDecoder* decoder)
{
    for (InstrumentRow& row : Rows())
        if (row.instrument == instrument)
            return std::exchange(row.decoder, decoder);
    return nullptr;
}

std::vector<PortEntry> InstrumentPortEntries()
{
    std::vector<PortEntry> entries;
    for (const InstrumentRow& row : InstrumentTable())
        entries.push_back(row.port);
    return entries;
}

// The order decides: a code that belongs to a row is Found even if it equals one of the reply
// codes tested below.
Identification Identify(int code, std::span<const InstrumentRow> rows)
{
    // Only the low byte of the code takes part here, whereas the row search below compares the
    // whole int.
    const Instrument instrument = InstrumentFromCode(static_cast<char>(code));
    if (const InstrumentRow* row = Find(
            rows, [&](const InstrumentRow& row) { return InstrumentCode(row.instrument) == code; }))
        return { IdentificationStatus::Found, row->instrument, row };
    if (code == reply::Busy)
        return { IdentificationStatus::Busy, instrument, nullptr };
    // This code stands for a condition and not for a type character, so the instrument is named
    // outright.
    if (code == reply::OldLoggerFirmware)
        return { IdentificationStatus::OldFirmware, Instrument::Logger6280, nullptr };
    if (reply::IsUnsupported(code))
        return { IdentificationStatus::NotSupported, instrument, nullptr };
    return { IdentificationStatus::NothingFound, Instrument::Unknown, nullptr };
}

} // namespace instruments
