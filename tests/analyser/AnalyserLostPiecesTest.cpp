// The download road with the real analyser library against the simulated analyser, which
// answers every command but keeps sending some pieces of its recording with a bad check: the
// log opens with everything else in its place, and the box names what it lacks.
#include "AnalyserContent.h"
#include "AnalyserSimulator.h"
#include "ProgramGerman.h"
#include "RunToItsEnd.h"
#include "TestPaths.h"
#include "app/AnalyserDownload.h"
#include "app/AnalyserLosses.h"
#include "app/AnalyserPath.h"
#include "decoders/LogStoreReader.h"
#include "model/DateTime.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "q5xlib/AnalyserLink.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace analyser {
namespace {

using Fault = q5x::test::AnalyserSimulator::BlockFault;

class LostPiecesHost : public AnalyserPathHost {
public:
    void ShowLibraryError(const QString& text) override { errors << text; }
    void ShowMessage(const QString& text) override { messages << text; }
    void OpenAnalyserDownload(const QString& data, const QString&, int) override { opened << data; }

    QStringList errors, messages, opened;
};

class AnalyserLostPiecesTest : public testing::Test {
protected:
    void SetUp() override
    {
        sim_.SetListenRate(19200);
        sim_.SetStatus(0x100); // on hold
        std::array<std::uint8_t, 192> palette {};
        q5x::test::OfferScreen(
            sim_, "", q5x::test::ScreenStream(palette, q5x::test::Bytes(320 * 240, 1)));
        q5x::test::OfferScreenList(sim_, {});
        ASSERT_TRUE(library_.load()) << library_.errorString().toStdString();
    }

    // Every block of the command's reply from `block` on keeps failing its check.
    void FailFrom(const std::string& command, std::size_t block)
    {
        sim_.SetBlockFaults(block,
            std::vector<Fault>(q5x::AnalyserLink::kMaxBadBlocksInRow + 2, Fault::FlipByte),
            command);
    }

    void Download()
    {
        const AnalyserPathResult result = test::RunToItsEnd<AnalyserPathResult>(
            [&](std::function<void(AnalyserPathResult)> done) {
                RunAnalyserPath(&library_, QString::fromStdString(sim_.SlavePath()), temp_.path(),
                    host_, std::move(done));
            },
            60000);
        EXPECT_TRUE(result.opened);
    }

    // The log the road opened, read as the main window reads it.
    void ReadOpenedLog(LogDocument& log)
    {
        ASSERT_EQ(host_.opened.size(), 1);
        ASSERT_TRUE(decoders::ReadLogStoreFile(
            QFile::encodeName(host_.opened.front()).toStdString(), log, {}));
    }

    // Every box the road showed, one after another.
    std::string Boxes() const
    {
        return (host_.errors + host_.messages).join(QStringLiteral("\n--\n")).toStdString();
    }

    q5x::test::AnalyserSimulator sim_;
    QLibrary library_ { QStringLiteral(Q5X_LIBRARY_PATH) };
    QTemporaryDir temp_;
    LostPiecesHost host_;
};

// One failing channel once ended the download with an error box and no log.
TEST_F(AnalyserLostPiecesTest, TwoWaveformChannelsInARowFailingLeaveTheOthersInPlace)
{
    sim_.SetMode("SCOPE");
    std::vector<q5x::test::Bytes> records;
    for (std::uint16_t first : { 100, 200, 300, 400 })
        records.push_back(
            q5x::test::WaveformRecord(1.0f, 0.0002f, "20240101120000.500", false, first));
    q5x::test::OfferWaveforms(sim_, "0123", records, "");
    FailFrom("QW 0, 1", 0);
    FailFrom("QW 0, 2", 1);
    Download();
    EXPECT_EQ(Boxes(),
        "A communication error has occurred during the data transport.\n"
        "Waveform channels whose data from the instrument kept failing its check were left out "
        "of the log: L2N(V), L3N(V)");
    LogDocument log;
    ASSERT_NO_FATAL_FAILURE(ReadOpenedLog(log));
    const auto* first = static_cast<const Waveform*>(log.Records.Get(0));
    ASSERT_EQ(first->kindTag, Waveform::KindTag);
    EXPECT_EQ(first->channelMask, 0x09);
    EXPECT_FLOAT_EQ(first->avgValues[0], 100.0f);
    EXPECT_FLOAT_EQ(first->avgValues[1], 400.0f);
}

// A trend transfer abandoned at a block once lost the whole log with an error box.
TEST_F(AnalyserLostPiecesTest, TrendRecordsBeforeAFailingBlockAreKeptAndTheRestNamedInGerman)
{
    ProgramGerman german;
    // 100 records of 16 bytes after a 50-byte head, in blocks of 512: the third block keeps
    // failing, so records 1 to 60 came whole.
    const auto values = [](std::uint32_t r, std::size_t) {
        const auto v = static_cast<std::uint16_t>(23000 + r);
        return std::array<std::uint16_t, 4> { v, v, v, 1 };
    };
    q5x::test::OfferTrends(sim_, "WYE",
        q5x::test::TrendData(
            "20241203000000.000", 100, 60000, { { 1, 0, 0, 0.01f }, { 1, 0, 1, 0.01f } }, values),
        "");
    FailFrom("QS 0", 2);
    Download();
    EXPECT_EQ(Boxes(),
        "Bei der Datenübertragung ist ein Kommunikationsfehler aufgetreten.\n"
        "Datensätze, deren Daten vom Gerät wiederholt die Prüfung nicht bestanden, wurden nicht "
        "in die Aufzeichnung übernommen: Nr. 61-100 von 100");
    LogDocument log;
    ASSERT_NO_FATAL_FAILURE(ReadOpenedLog(log));
    std::vector<double> times;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        if (log.Records.Get(i)->kindTag == Medida::KindTag)
            times.push_back(log.Records.Get(i)->time);
    ASSERT_EQ(times.size(), 60u);
    EXPECT_NEAR(times.front(), *EncodeDateTime({ 2024, 12, 3, 0, 1, 0, 0 }), 1e-9);
    EXPECT_NEAR(times.back(), *EncodeDateTime({ 2024, 12, 3, 1, 0, 0, 0 }), 1e-9);
}

// The runs of a lost file of `text` written into `folder`.
std::optional<std::vector<LostRun>> ReadWritten(const QTemporaryDir& folder, const char* text)
{
    const QString path = folder.filePath(QStringLiteral("lost.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.write(text);
    file.close();
    return ReadLostFile(path);
}

// What the library notes, phrased: counted pieces with their cause, the rest among what the
// box keeps apart; lines of another form are passed over.
TEST(AnalyserLostPieces, LostFileIsNamedInEitherLanguage)
{
    QTemporaryDir temp;
    WorkerOutcome outcome;
    outcome.logStoreResult = Q5X_COMMUNICATION_ERROR;
    outcome.lost = ReadWritten(temp,
        "channels,check,2,2,4\n"
        "channels,silent,3,3,4\n"
        "channels,unasked,4,4,4\n"
        "events,unasked,0,0,0\n"
        "records,check,5,4,9\n"
        "screens,check,1,1,1\n"
        "records,check,1,2\n");
    ASSERT_TRUE(outcome.lost);
    EXPECT_EQ(outcome.lost->size(), 4u);
    outcome.listResult = outcome.activeResult = Q5X_NO_ANSWER;
    EXPECT_TRUE(LogStoreOpens(outcome));
    EXPECT_EQ(MissingText(outcome),
        QStringLiteral("Waveform channels the instrument did not send were left out of the log: "
                       "no. 3 of 4\n"
                       "Waveform channels whose data from the instrument kept failing its check "
                       "were left out of the log: no. 2 of 4\n"
                       "Kept: the recorded data and events that came\n"
                       "Not asked for, as the analyser had stopped answering: waveform channels "
                       "no. 4 of 4, the events, the current screen, the stored screens"));
    {
        ProgramGerman german;
        EXPECT_EQ(MissingText(outcome),
            QStringLiteral("Kurvenformkanäle, die das Gerät nicht gesendet hat, wurden nicht in "
                           "die Aufzeichnung übernommen: Nr. 3 von 4\n"
                           "Kurvenformkanäle, deren Daten vom Gerät wiederholt die Prüfung nicht "
                           "bestanden, wurden nicht in die Aufzeichnung übernommen: Nr. 2 von 4\n"
                           "Erhalten: die aufgezeichneten Daten und Ereignisse, die ankamen\n"
                           "Nicht angefordert, da der Analysator nicht mehr antwortete: "
                           "Kurvenformkanäle Nr. 4 von 4, die Ereignisse, der aktuelle "
                           "Bildschirm, die gespeicherten Bildschirme"));
    }
    // Without the file the library has said nothing: a failed log store does not open.
    EXPECT_FALSE(ReadLostFile(temp.filePath(QStringLiteral("none.txt"))));
    outcome.lost.reset();
    EXPECT_FALSE(LogStoreOpens(outcome));
}

// Channels the library names are named as the log's channel boxes name them, by cause, in
// either language; a name that is no channel leaves its run named by number.
TEST(AnalyserLostPieces, LostChannelsAreNamedByTheirChannels)
{
    const std::vector<LostRun> runs = {
        { LostRun::Piece::Channels, LostRun::Cause::FailedCheck, 2, 3, 5, "15" },
        { LostRun::Piece::Channels, LostRun::Cause::NotSent, 4, 4, 5, "6" },
        { LostRun::Piece::Channels, LostRun::Cause::NotAsked, 5, 5, 5, "7" },
    };
    LossWords words = NameLosses(runs);
    EXPECT_EQ(words.leftOut,
        QStringLiteral("Waveform channels the instrument did not send were left out of the log: "
                       "L3(A)\n"
                       "Waveform channels whose data from the instrument kept failing its check "
                       "were left out of the log: L2N(V), L2(A)"));
    EXPECT_EQ(words.unasked, QStringList { QStringLiteral("waveform channels N(A)") });
    {
        ProgramGerman german;
        words = NameLosses(runs);
        EXPECT_EQ(words.leftOut,
            QStringLiteral(
                "Kurvenformkanäle, die das Gerät nicht gesendet hat, wurden nicht in die "
                "Aufzeichnung übernommen: L3(A)\n"
                "Kurvenformkanäle, deren Daten vom Gerät wiederholt die Prüfung nicht "
                "bestanden, wurden nicht in die Aufzeichnung übernommen: L2N(V), L2(A)"));
        EXPECT_EQ(words.unasked, QStringList { QStringLiteral("Kurvenformkanäle N(A)") });
    }

    QTemporaryDir temp;
    const auto read = ReadWritten(temp,
        "channels,check,2,3,4,15\n"
        "channels,check,1,1,4,9\n"
        "channels,check,4,4,4,34\n");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0].names, "15");
    EXPECT_EQ((*read)[1].names, "");
    EXPECT_EQ((*read)[2].names, "");
}

} // namespace
} // namespace analyser
