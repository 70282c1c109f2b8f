#pragma once
// The instruments this program downloads, one row each: how the identification names it, the
// line its download runs on, its download protocol, what follows the download, the decoder of
// its memory image, and how its port is named. An instrument joins the program as its protocol,
// its decoder and its row in InstrumentTable.cpp; the value its files store and its model name
// are declared in model/Instrument.h, which the decoders and views below this layer read.
#include "instruments/ProtocoloIdent.h"
#include "instruments/SerialSession.h"
#include "model/Instrument.h"
#include "platform/SerialPortList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace decoders {
class InstrumentDecoder;
}

namespace instruments {

// What a download protocol may ask of the one who runs it; far less than the dialog.
class DownloadSession {
public:
    virtual ~DownloadSession() = default;
    // A timed step of the protocol's own (its pace timer): guarded, the protocol kept alive.
    virtual void RunStep(const std::function<void()>& step) = 0;
    // A text the instrument tells about itself.
    virtual void SetIdentity(IdentityText which, const std::string& text) = 0;
    // The recording areas the user may choose from.
    virtual void OfferAreas(bool area1, bool area2, bool area3) = 0;
    // A box with a text of the program's table, by its name.
    virtual void Tell(const char* textName) = 0;
};

// How the download dialog finds out that the instrument answers on the selected port.
enum class Probe {
    Recorder, // single-byte commands at 500000 Bd with handshake
    Logger, // brace commands at 115200 Bd
    ByPortEntry, // its own port entry names it; no probe
};

// What follows a finished download.
enum class AfterDownload {
    HandOver, // the image opens as a new log at once
    KeepMeasuring, // the user answers whether the instrument keeps measuring, then it opens
    ChooseArea, // the instrument offered recording areas; the chosen one is downloaded
};

// The instrument's own USB port: a port whose description or manufacturer contains
// `contains` is listed as `display`.
using PortEntry = platform::InstrumentPortName;

struct InstrumentRow {
    // Its type character is also what the identification reports for it.
    Instrument instrument;
    // The codes its download ends well with.
    std::string_view finishCodes;
    // Remembered as the type of the last instrument found; `portTypeText` instead when it
    // was found on its own port entry.
    const char* typeText;
    const char* portTypeText;
    Probe probe;
    // The logger probe's directory command: a reply holding `marker` names this instrument,
    // and `log` (English, marked for the catalogue) goes to the log. Empty for an instrument
    // that answers it otherwise.
    DirectoryAnswer directoryAnswer;
    // With this type remembered, the probe goes first, and the analyser path only after it.
    bool probeBeforeAnalyser;
    // Set when the download needs its own line; otherwise the port stays as the probe left it.
    std::optional<SerialLineSetup> line;
    const char* logLine; // English, logged translated when the download starts; nullptr for none
    // Empty: recognised, but answered "not supported".
    std::function<std::unique_ptr<Protocolo>(DownloadSession& session)> createDownload;
    // The English text (marked for translation) of a failure code of its download; nullptr
    // for a code it does not know.
    const char* (*failure)(int code);
    AfterDownload after;
    // KeepMeasuring: the closing commands, each ending with the protocol's OnFinished.
    std::function<void(Protocolo&)> restartRecording;
    std::function<void(Protocolo&)> eraseMemory;
    // ChooseArea: the choice of area 1 to 3.
    std::function<void(Protocolo&, int area)> selectArea;
    const decoders::InstrumentDecoder* decoder; // none: its downloads open nothing
    // The wiring the instrument always records with, set before decoding.
    std::optional<std::int32_t> fixedWiring;
    PortEntry port;
};

// The program's rows; tests put rows of their own in for the dialog's.
std::span<const InstrumentRow> InstrumentTable();
const InstrumentRow* InstrumentRowOf(Instrument instrument, std::span<const InstrumentRow> rows);
const InstrumentRow* InstrumentRowOf(Instrument instrument);
// The row whose port entry has this display text.
const InstrumentRow* InstrumentRowOfPort(
    std::string_view display, std::span<const InstrumentRow> rows);
const InstrumentRow* InstrumentRowOfType(
    std::string_view typeText, std::span<const InstrumentRow> rows);
// The port entries of every row, for the port naming.
std::vector<PortEntry> InstrumentPortEntries();
// Puts a decoder into the instrument's row and returns the one it replaces; for tests.
const decoders::InstrumentDecoder* ReplaceDecoder(
    Instrument instrument, const decoders::InstrumentDecoder* decoder);

enum class IdentificationStatus {
    Found, // a row downloads it
    NotSupported, // recognised, but without a protocol here
    Busy, // measuring: the user must stop it first
    OldFirmware, // a logger whose firmware the download does not serve
    NothingFound,
};

struct Identification {
    IdentificationStatus status;
    Instrument instrument;
    const InstrumentRow* row; // set when Found
};

// What an identification's finishing code says, against the given rows.
Identification Identify(int code, std::span<const InstrumentRow> rows);

} // namespace instruments
