// A KS6250 download as the user runs it: the recorder's entry of the port selector, the
// simulator on a pseudo-terminal with lrzsz's sx sending the memory, then the question
// whether the recorder keeps measuring.
#include "AppTestSupport.h"
#include "RecorderSimulator.h"

#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "instruments/InstrumentTable.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "decoders/RecorderMemoryDecoder.h"
#include "tests/instruments/RecorderMemoryFixture.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/instruments/RecorderShapedMemory.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>

#include <cmath>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::RecorderSimulator;

// A day of one-minute voltages: about 17 KB, 17 blocks with a short end.
std::vector<std::uint8_t> RecordedDay()
{
    using namespace recorder_image;
    Image image;
    for (int minute = 0; minute < 24 * 60; ++minute) {
        image << TimeStamp(6, { 12, 11, 10, minute / 60, minute % 60, 0 })
              << HalfCycle(0, 2400 + minute % 50, 2300, 2200);
    }
    return image.bytes();
}

class RecorderDownloadTest : public MainWindowTest {
protected:
    RecorderDownloadTest() { SetBatchMessages(true); }
    ~RecorderDownloadTest() override { SetBatchMessages(false); }

    void Start()
    {
        const QString pty = QString::fromStdString(sim.SlavePath());
        handedImage.clear();
        window = std::make_unique<TVP>();
        window->ListPorts = [pty](QStringList& texts, QStringList& devices) {
            texts = QStringList { QStringLiteral("DREXO KS6250") };
            devices = QStringList { pty };
        };
        window->RefreshPortSelector();
        window->SelectorPserie->setCurrentIndex(0);
        dialog = window->DialDescarga.get();

        dialog->ShowMessage = [this](const QString& text, const QString&, QMessageBox::Icon) {
            messages << text;
        };
        dialog->OpenDownloadedLog = [this](const Configuration& config,
                                        const decoders::DownloadImage& image) {
            handedOver = config;
            handedLacking = image.lacking;
            handedGaps = image.gaps;
            handedTimeBase = image.timeBase;
            handedImage.assign(reinterpret_cast<const std::uint8_t*>(image.bytes.data()),
                reinterpret_cast<const std::uint8_t*>(image.bytes.data()) + image.bytes.size());
            log = std::make_unique<LogDocument>();
            log->Config = config;
            const auto* row = instruments::InstrumentRowOf(config.instrumentType);
            if (!row || !row->decoder)
                return 0;
            const decoders::DecodeResult result = row->decoder->Decode(image, *log);
            handedNotice = result.notice;
            return result ? 1 : 0;
        };
        window->FileDownloadClick();
    }
    bool Finished(int ms = 15000)
    {
        return WaitUntil(
            [this] { return !dialog->isVisible() && !dialog->Closing() && window->isEnabled(); },
            ms);
    }
    QString Log() const { return dialog->Memo->toPlainText(); }
    // Downloads the memory of `state` and answers the question with No; false, saying why, when
    // the question or the end does not come.
    bool DownloadAnsweringNo(test_support::RecorderState state)
    {
        sim.SetState(std::move(state));
        Start();
        if (!WaitUntil([this] { return dialog->BotonNo->isVisible(); }, 60000)) {
            ADD_FAILURE() << "no question: " << Log().toStdString();
            return false;
        }
        dialog->BotonNo->click();
        if (!Finished()) {
            ADD_FAILURE() << "no end: " << Log().toStdString();
            return false;
        }
        return true;
    }

    RecorderSimulator sim;
    std::unique_ptr<TVP> window;
    TDialDescarga* dialog = nullptr;
    QStringList messages;
    Configuration handedOver;
    std::vector<std::uint8_t> handedImage;
    std::string handedLacking;
    std::vector<decoders::ImageGap> handedGaps;
    double handedTimeBase = 0;
    std::string handedNotice;
    std::unique_ptr<LogDocument> log;
};

// The log of the whole memory, as its download without losses gives it, with the handed-over
// settings and time base.
struct WholeLog {
    qz::vector records;
    WholeLog(Configuration config, const std::vector<std::uint8_t>& memory, double timeBase)
    {
        DecodeRecorderMemory(config, records, memory, timeBase);
    }
};

TEST_F(RecorderDownloadTest, DownloadOpensTheMemoryAndRestartsAsAnswered)
{
    struct Case {
        const char* answer;
        QPushButton* TDialDescarga::*button;
        int restarts;
        bool erased;
    };
    const Case cases[] = {
        { "Yes", &TDialDescarga::BotonYes, 1, false },
        { "Yes, and erase memory", &TDialDescarga::BotonYesErase, 1, true },
        { "No", &TDialDescarga::BotonNo, 0, false },
    };
    const std::vector<std::uint8_t> memory = RecordedDay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        test_support::RecorderState state;
        state.memory = memory;
        state.restarts = 0;
        sim.SetState(state);
        Start();
        ASSERT_TRUE(WaitUntil([this] { return dialog->BotonNo->isVisible(); }, 20000))
            << Log().toStdString();
        EXPECT_EQ(dialog->BarraDescarga->value(), 100);
        EXPECT_TRUE(handedImage.empty()); // handed over only after the answer
        (dialog->*c.button)->click();
        ASSERT_TRUE(Finished()) << Log().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

        EXPECT_EQ(handedImage, memory);
        EXPECT_EQ(handedOver.instrumentType, Instrument::Recorder6250);
        EXPECT_EQ(handedOver.model, "DREXO KS6250");
        EXPECT_EQ(handedOver.firmware, "1.25");
        EXPECT_EQ(handedOver.serialNumber, "1234567");
        EXPECT_DOUBLE_EQ(handedOver.interval * 1440, 10.0);
        ASSERT_TRUE(log);
        EXPECT_GE(log->Records.Count(), 24u * 60u);

        const test_support::RecorderState after = sim.State();
        EXPECT_EQ(after.restarts, c.restarts);
        EXPECT_EQ(after.memory.empty(), c.erased);
        EXPECT_EQ(sim.Received("C"), &c - cases + 1);
        EXPECT_TRUE(Log().contains("XMODEM device"));
    }
}

// The recorder unplugged while the user reads the question: the closing command once waited
// for ever, the dialog without buttons and the main window disabled. Now it gives up like any
// other command, says why, and what was downloaded still opens.
TEST_F(RecorderDownloadTest, RecorderGoneAtTheQuestionEndsWithAMessageAndKeepsTheData)
{
    struct Case {
        const char* name;
        QPushButton* TDialDescarga::*button;
        bool recorded;
        QStringList messages;
    };
    const QString gone =
        TranslateText("The recorder stopped answering: it may not be recording now.");
    const Case cases[] = {
        { "Yes after a download", &TDialDescarga::BotonYes, true, { gone } },
        // The empty memory's own restart went through; the one the answer asks for does not.
        { "Yes, and erase an empty memory", &TDialDescarga::BotonYesErase, false,
            { gone, TranslateText("The downloaded data could not be opened.") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        test_support::RecorderState state;
        if (c.recorded)
            state.memory = RecordedDay();
        sim.SetState(state);
        Start();
        ASSERT_TRUE(WaitUntil([this] { return dialog->BotonNo->isVisible(); }, 20000))
            << Log().toStdString();
        const int restartsBefore = sim.State().restarts;
        state = sim.State();
        state.silent = true;
        sim.SetState(state);
        (dialog->*c.button)->click();
        ASSERT_TRUE(Finished(20000)) << Log().toStdString();
        EXPECT_EQ(messages, c.messages) << messages.join('|').toStdString();
        EXPECT_EQ(handedImage, state.memory);
        EXPECT_EQ(sim.State().restarts, restartsBefore);
        EXPECT_FALSE(dialog->ComPort->isOpen());
        EXPECT_TRUE(Log().contains("Too many retries"));
    }
}

// Two memory blocks in a row that never arrive whole: every later block is still asked for and
// kept at its place, every minute outside the gap keeps its time and value, none is made of the
// zeros that stand for the lost bytes, and the user is told which blocks the log lacks.
TEST_F(RecorderDownloadTest, BlocksThatNeverArriveWholeLeaveTheirGapInPlace)
{
    const std::vector<std::uint8_t> memory = RecordedDay();
    test_support::RecorderState state;
    state.memory = memory;
    using Fault = test_support::RecorderState::BlockFault;
    state.blockFaults = { { 6, Fault::Spoil }, { 7, Fault::Spoil } };
    ASSERT_TRUE(DownloadAnsweringNo(state));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    constexpr std::size_t gapBegin = 5 * 1024, gapEnd = 7 * 1024;
    std::vector<std::uint8_t> expected = memory;
    std::fill(expected.begin() + gapBegin, expected.begin() + gapEnd, 0);
    EXPECT_EQ(handedImage, expected);
    ASSERT_EQ(handedGaps.size(), 1u);
    EXPECT_EQ(handedGaps[0].begin, gapBegin);
    EXPECT_EQ(handedGaps[0].end, gapEnd);
    EXPECT_EQ(handedLacking,
        "Memory blocks whose data from the instrument kept failing its check were left out of "
        "the log: no. 6-7 of 17");

    // Each minute is a 6-byte stamp and a 6-byte value: the value of minute 426 and the stamp
    // of minute 597 touch the gap, so minutes 426 to 597 have none.
    ASSERT_TRUE(log);
    std::vector<int> minutes;
    double first = 0;
    for (std::uint32_t i = 0; i < log->Records.Count(); ++i) {
        const Base* record = log->Records.Get(i);
        if (record->kindTag != MedidaHalfCycle::KindTag)
            continue;
        if (minutes.empty())
            first = record->time;
        const int minute = static_cast<int>(std::lround((record->time - first) * 24 * 60));
        minutes.push_back(minute);
        const auto& value = static_cast<const MedidaHalfCycle&>(*record);
        EXPECT_FLOAT_EQ(value.maxValues[0], (2400 + minute % 50) / 8.0f) << minute;
        EXPECT_FLOAT_EQ(value.minValues[0], 2200 / 8.0f) << minute;
    }
    std::vector<int> kept(426);
    std::iota(kept.begin(), kept.end(), 0);
    for (int minute = 598; minute < 24 * 60; ++minute)
        kept.push_back(minute);
    EXPECT_EQ(minutes, kept);
}

TEST_F(RecorderDownloadTest, EmptyMemoryRestartsTheRecordingAndOpensNothing)
{
    sim.SetState({});
    Start();
    ASSERT_TRUE(WaitUntil([this] { return dialog->BotonNo->isVisible(); }, 20000))
        << Log().toStdString();
    EXPECT_EQ(sim.State().restarts, 1); // "?E" ends the exchange when nothing is recorded
    EXPECT_EQ(sim.Received("C"), 0);
    dialog->BotonNo->click();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(messages, QStringList { TranslateText("The downloaded data could not be opened.") });
}

// A block lost in the middle of a harmonics set: before the question the dialog names it and
// says that the recorder still holds it, and the erase is no default answer. The log leaves out
// what the block held or cut (the harmonics set with its THD) and keeps every other record as
// the whole memory gives it, but long-term flicker after the gap: the block held whole sets of
// short-term values, and the twelve are counted afresh after it.
TEST_F(RecorderDownloadTest, ALostBlockIsNamedBeforeTheQuestionAndTakesOutOnlyWhatItCut)
{
    const recorder_image::MixedMemory memory = recorder_image::MakeMixedMemory();
    std::size_t block = 0; // from 0: the first after the fifth whose edge cuts a set
    for (const recorder_image::RecordSpan& span : memory.spans)
        if (span.kind == VHarm::KindTag && span.begin / 1024 >= 5 &&
            span.end / 1024 > span.begin / 1024 && (span.end / 1024) * 1024 > span.begin + 60 &&
            (span.end / 1024) * 1024 + 6 < span.end) {
            block = span.end / 1024;
            break;
        }
    ASSERT_GT(block, 0u);
    test_support::RecorderState state;
    state.memory = memory.bytes;
    state.blockFaults = { { static_cast<int>(block + 1),
        test_support::RecorderState::BlockFault::Spoil } };
    sim.SetState(state);
    Start();
    ASSERT_TRUE(WaitUntil([this] { return dialog->BotonNo->isVisible(); }, 60000))
        << Log().toStdString();
    ASSERT_TRUE(dialog->LabelBlocksMissing->isVisible());
    const QString warning = dialog->LabelBlocksMissing->text();
    EXPECT_TRUE(warning.contains(QStringLiteral("no. %1 of 36").arg(block + 1)))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(
        TranslateText("The recorder still holds them: download again before erasing its memory.")));
    EXPECT_FALSE(dialog->BotonYesErase->autoDefault());
    EXPECT_FALSE(dialog->BotonYesErase->isDefault());
    dialog->BotonNo->click();
    ASSERT_TRUE(Finished()) << Log().toStdString();
    EXPECT_EQ(sim.State().memory, memory.bytes);

    ASSERT_TRUE(log);
    const WholeLog whole(handedOver, memory.bytes, handedTimeBase);
    const auto spans = recorder_image::SpansOfLog(memory, whole.records);
    ASSERT_EQ(spans.size(), whole.records.Count());
    const std::size_t lostBegin = block * 1024;
    EXPECT_EQ(recorder_image::RecordsButGapMarks(log->Records,
                  recorder_image::LastLongTermBefore(whole.records, spans, lostBegin)),
        recorder_image::UntouchedRecords(whole.records, spans, lostBegin, lostBegin + 1024, true));
    EXPECT_NE(handedNotice.find("memory block " + std::to_string(block + 1)), std::string::npos)
        << handedNotice;
}

// The line dead from block 20 on: while the recorder is silent the bar says which block it
// waits for; then what arrived opens as a log that says where it ends and that the rest is
// still in the recorder, every record before the break as the whole memory gives it.
TEST_F(RecorderDownloadTest, ALineThatDiesKeepsWhatArrivedAndSaysWhereItEnds)
{
    const recorder_image::MixedMemory memory = recorder_image::MakeMixedMemory();
    test_support::RecorderState state;
    state.memory = memory.bytes;
    state.deadFromBlock = 20;
    sim.SetState(state);
    Start();
    // The protocol's own response time, shortened once it runs: the silence takes sixteen.
    ASSERT_TRUE(WaitUntil([this] { return dialog->Session().Owned() != nullptr; }, 20000));
    dialog->Session().Owned()->ReplyTimeout = 400;
    ASSERT_TRUE(WaitUntil(
        [this] {
            return dialog->BarraDescarga->text().contains(
                QStringLiteral("Waiting for memory block 20 of 36"));
        },
        30000))
        << Log().toStdString();
    ASSERT_TRUE(Finished(60000)) << Log().toStdString();
    EXPECT_EQ(messages, QStringList { dialog->Text("CadenaConnectionBroke") });
    EXPECT_EQ(handedLacking,
        "The connection broke off after memory block 19 of 36: the log ends there, and memory "
        "blocks 20-36 of the recording are still in the recorder.");
    const std::size_t arrived = 19 * 1024;
    ASSERT_EQ(handedImage.size(), memory.bytes.size());
    EXPECT_TRUE(std::equal(handedImage.begin(), handedImage.begin() + arrived, memory.bytes.begin()));
    ASSERT_EQ(handedGaps.size(), 1u);
    EXPECT_EQ(handedGaps[0].begin, arrived);
    EXPECT_EQ(handedGaps[0].end, memory.bytes.size());

    ASSERT_TRUE(log);
    const WholeLog whole(handedOver, memory.bytes, handedTimeBase);
    const auto spans = recorder_image::SpansOfLog(memory, whole.records);
    ASSERT_EQ(spans.size(), whole.records.Count());
    EXPECT_EQ(recorder_image::RecordsButGapMarks(log->Records),
        recorder_image::UntouchedRecords(
            whole.records, spans, arrived, memory.bytes.size(), false));
    EXPECT_NE(handedNotice.find("memory blocks 20-36"), std::string::npos) << handedNotice;
}

// Firmware 1.10 at a 15-minute interval, 120 intervals with transients and stretches unmeasured,
// memory block 9 failing its check every time: the firmware dates most THD, harmonics and flicker
// sets by periods that alternate, whose turn the block may have changed. Every record of the log
// is one of the whole memory's in time and value (none moved by five minutes); the sets dated by
// their value stay, and the notice says from which block the others are left out.
TEST_F(RecorderDownloadTest, AfterALostBlockNoSetOfOlderFirmwareMoves)
{
    static const recorder_image::Firmware firmware { "1.10", false };
    const recorder_image::Memory memory =
        recorder_image::RecorderMemory(recorder_image::PausedShape(firmware, 900, 600));
    test_support::RecorderState state;
    state.firmware = "1.10";
    state.minutes = 15;
    state.memory = memory.bytes;
    state.blockFaults = { { 9, test_support::RecorderState::BlockFault::Spoil } };
    ASSERT_TRUE(DownloadAnsweringNo(state));
    ASSERT_EQ(handedGaps.size(), 1u);
    EXPECT_EQ(handedGaps[0].begin, 8u * 1024);
    EXPECT_EQ(handedGaps[0].end, 9u * 1024);

    ASSERT_TRUE(log);
    const WholeLog whole(handedOver, memory.bytes, handedTimeBase);
    std::multiset<std::string> wholeTexts;
    std::size_t wholeThds = 0;
    for (std::uint32_t i = 0; i < whole.records.Count(); ++i) {
        const Base& record = *whole.records.Get(i);
        wholeThds += record.kindTag == THD::KindTag;
        if (record.kindTag != SinMedidas::KindTag && record.kindTag != Plt::KindTag)
            wholeTexts.insert(test_support::RecordText(record));
    }
    std::size_t thds = 0;
    std::vector<std::string> moved; // kind and time of each record the whole memory lacks
    for (std::uint32_t i = 0; i < log->Records.Count(); ++i) {
        const Base& record = *log->Records.Get(i);
        if (record.kindTag == SinMedidas::KindTag || record.kindTag == Plt::KindTag)
            continue;
        thds += record.kindTag == THD::KindTag;
        const auto found = wholeTexts.find(test_support::RecordText(record));
        if (found != wholeTexts.end())
            wholeTexts.erase(found);
        else
            moved.push_back(std::to_string(record.kindTag) + " " +
                test_support::RecordText(record).substr(0, 17));
    }
    EXPECT_TRUE(moved.empty()) << moved.size() << " records, the first "
                               << (moved.empty() ? std::string() : moved.front());
    // Every set before the block, and after it the third that comes second after a value.
    EXPECT_GT(thds, wholeThds / 3);
    EXPECT_LT(thds, wholeThds * 2 / 3);
    EXPECT_NE(handedNotice.find("After memory block 9 the log holds only the THD, harmonics and "
                                "short-term flicker whose time is certain"),
        std::string::npos)
        << handedNotice;
}

} // namespace
