/*
 * Drives an En50160Run from Begin to its end and checks what it leaves behind: files on disk,
 * opened URLs, messages and the Finished signal. The fixture replaces the run's opener and
 * messenger with lambdas that fill vectors, and single tests also replace the file chooser or the
 * launcher. A launcher is handed two callables, the work and the end of the run, so a test that
 * supplies its own decides when each one happens relative to Abandon. Where the work runs on
 * another thread, the test turns the Qt event loop through WaitUntil before it looks at results.
 */
#include "En50160Fixtures.h"
#include "ProgramGerman.h"

#include "app/En50160Setup.h"
#include "app/Thread.h"
#include "platform/TempFolder.h"
#include "print/En50160Run.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <future>
#include <optional>

using namespace en50160test;

namespace {

// Polls the condition and processes pending Qt events between polls, so signals queued by a worker
// arrive while the test waits. Only the sleeps count towards ms: the default of 10000 allows 2000
// rounds of 5 ms, and time spent in event handlers comes on top.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
{
    for (int waited = 0; !done() && waited < ms; waited += 5) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // One more turn delivers what was queued meanwhile, such as a second Finished where a test
    // expects exactly one. The condition may change through it, hence it is asked again for the
    // result.
    QCoreApplication::processEvents();
    return done();
}

// Members are destroyed in reverse order of declaration, so run_ goes before log_, which its
// worker reads, and temp_ goes last, after everything that may still write into it.
class En50160RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        // TMPDIR is changed before Recreate so that a temporary folder derived from it lands
        // inside temp_. The old value is kept for TearDown, because the environment is shared by
        // every test in the process.
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        ASSERT_TRUE(platform::TempFolder::Recreate());
        // Fifty readings ten minutes apart span 500 minutes, a bit over eight hours, which is
        // enough for a report with a "Week 1" in it.
        for (int i = 0; i < 50; ++i)
            AddVoltages(log_, Start + i * TenMinutes, { 230, 231, 229 });
        SetUpEn50160Run(run_, nullptr);
        // The URL is recorded before the answer is given, so opened_ counts attempts: it holds one
        // entry even when opens_ is false.
        run_.setOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return opens_;
        });
        run_.setMessenger([this](const QString& text) { told_.push_back(text); });
    }
    void TearDown() override
    {
        // A worker may still be busy with log_ and the temporary folder when a test body ends, so
        // the folder is removed only after the run has stopped.
        WaitUntil([this] { return !run_.Running(); });
        platform::TempFolder::Remove();
        qputenv("TMPDIR", oldTmp_);
    }

    // The program's worker, held at a gate before or after the report's work.
    void GateTheWorker(bool afterWork)
    {
        run_.setLauncher(
            [this, afterWork](std::function<int()> work, std::function<void()> finished) {
                // A promise hands out its future once, so this launcher can serve a single launch
                // per test; a second would throw std::future_error. The future is shared because
                // std::function needs a copyable closure.
                auto gate = gate_.get_future().share();
                auto* thread = new Thread(
                    [work, gate, afterWork, this](QWidget*) {
                        if (!afterWork)
                            gate.wait();
                        const int result = work();
                        workDone_ = true;
                        if (afterWork)
                            gate.wait();
                        return result;
                    },
                    nullptr);
                // With the thread object as context, the end of the run is delivered in the thread
                // that object lives in, not in the worker. It therefore arrives only when events
                // are processed, as WaitUntil does.
                QObject::connect(
                    thread, &Thread::Terminated, thread, [finished](Thread*) { finished(); });
            });
    }

    QTemporaryDir temp_;
    QByteArray oldTmp_;
    qz::vector log_;
    En50160Run run_;
    std::vector<QUrl> opened_;
    bool opens_ = true; // a program on the desktop opens the report
    std::vector<QString> told_;
    std::promise<void> gate_;
    // Written by the worker and read by the test's thread while both run, hence atomic.
    std::atomic<bool> workDone_ { false };
};

// A file that is missing or cannot be opened reads as empty, the same as an empty file; callers
// compare with non-empty text to tell the difference.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(En50160RunTest, OpenReportWritesAScratchFileAndOpensItOnce)
{
    QSignalSpy finished(&run_, &En50160Run::Finished);
    // The last argument picks the kind of run: true writes a scratch file and opens it, false asks
    // the file chooser for a name and saves there.
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), true), En50160Run::Start::Started);
    EXPECT_TRUE(run_.Running());
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_EQ(opened_.size(), 1u);
    const QString path = opened_[0].toLocalFile();
    // The folder is escaped because a path may hold characters with a meaning in a pattern, such
    // as a dot. The file name follows it directly, so the match also needs Path() to end in a
    // separator.
    const QRegularExpression form("^" + QRegularExpression::escape(platform::TempFolder::Path()) +
        "EN50160-Report-\\d+\\.rtf$");
    EXPECT_TRUE(form.match(path).hasMatch()) << path.toStdString();
    EXPECT_TRUE(Contents(path).startsWith("{\\rtf1"));
    EXPECT_TRUE(told_.empty());
    // Two calls in one comparison must differ, so a new report does not reuse the name of one that
    // is still open in another program.
    EXPECT_NE(En50160Run::ScratchName(), En50160Run::ScratchName());
}

// The report is written, so where it stays is a notice: it came titled "Error".
TEST_F(En50160RunTest, OpenReportThatNoProgramOpensSaysWhereTheReportIsInANotice)
{
    opens_ = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The message box is modal and runs its own event loop, which would keep WaitUntil from
    // returning. The timer must therefore tick before Begin, and every 10 ms it looks for the box,
    // copies what it shows and accepts it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    answer.start(10);
    QSignalSpy finished(&run_, &En50160Run::Finished);
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), true), En50160Run::Start::Started);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    // Finished carries true although nothing opened the report: the flag tells whether it was
    // written.
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(title.toStdString(), "Notice");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(text.contains(opened_[0].toLocalFile())) << text.toStdString();
}

TEST_F(En50160RunTest, SaveReportWritesTheChosenFileAndOpensNothing)
{
    QString askedName, askedFilter;
    const QString chosen = temp_.filePath("mine"); // no extension typed
    run_.setFileChooser([&](const QString& name, const QString& filter) {
        askedName = name;
        askedFilter = filter;
        return chosen;
    });
    QSignalSpy finished(&run_, &En50160Run::Finished);
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), false), En50160Run::Start::Started);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(askedName, "EN50160-Report");
    EXPECT_TRUE(askedFilter.contains("*.rtf"));
    EXPECT_TRUE(Contents(chosen + ".rtf").contains("Week 1"));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(En50160RunTest, NothingRunsForAnEmptyLogOrACancelledChoice)
{
    // An empty name from the chooser stands for a cancelled dialog.
    run_.setFileChooser([](const QString&, const QString&) { return QString(); });
    EXPECT_EQ(run_.Begin(log_, NominalConfig(), false), En50160Run::Start::ChoiceCancelled);
    qz::vector empty;
    EXPECT_EQ(run_.Begin(empty, NominalConfig(), true), En50160Run::Start::EmptyLog);
    EXPECT_FALSE(run_.Running());
}

TEST_F(En50160RunTest, AnUnwritableFolderIsReportedAndNothingOpens)
{
    QFile plain(temp_.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString impossible =
        temp_.filePath("plain/report.rtf"); // a file is no folder, even for root
    run_.setFileChooser([&](const QString&, const QString&) { return impossible; });
    QSignalSpy finished(&run_, &En50160Run::Finished);
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), false), En50160Run::Start::Started);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    // A failed write is told once through the messenger, and Finished still comes, carrying false.
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_TRUE(told_[0].contains(impossible));
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(QFile::exists(impossible));
    EXPECT_FALSE(run_.Running());
}

// A report saved over an earlier one on a disk that fills part way: the earlier file stays byte
// for byte, nothing is left beside it, and the reader is told that the disk is full, in the
// program's language.
TEST_F(En50160RunTest, AFullDiskKeepsTheEarlierReportAndSaysSo)
{
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("report.rtf"));
    // The text has 22 characters, so the earlier file is 2200 bytes long. A run that cut it short
    // or wrote over its start would show in the byte comparison below.
    const QByteArray earlier = QByteArray("{\\rtf1 earlier report}").repeated(100);
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    file.close();
    run_.setFileChooser([&](const QString&, const QString&) { return chosen; });
    // Work and end run inside Begin, so all writing falls within the lifetime of the size limit,
    // and Finished has been counted by the time Begin returns.
    run_.setLauncher([](std::function<int()> work, std::function<void()> finished) {
        work();
        finished();
    });
    struct Language {
        bool german;
        QString notWritten;
        QString diskFull;
    };
    for (const Language& language : { Language { false, QStringLiteral("could not be written to"),
                                          QStringLiteral("The disk is full.") },
             Language { true, QStringLiteral("konnte nicht nach"),
                 QStringLiteral("Der Datenträger ist voll.") } }) {
        SCOPED_TRACE(language.german);
        // Filled in the second round only and destroyed at the end of it, so the German texts last
        // exactly for that round.
        std::optional<ProgramGerman> german;
        if (language.german)
            german.emplace();
        told_.clear();
        QSignalSpy finished(&run_, &En50160Run::Finished);
        {
            // The inner block lifts the limit before the checks, so whatever these write is not
            // held to it.
            const testsupport::FileSizeLimit full(64);
            ASSERT_EQ(run_.Begin(log_, NominalConfig(), false), En50160Run::Start::Started);
        }
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        ASSERT_EQ(told_.size(), 1u);
        for (const QString& part : { chosen, language.notWritten, language.diskFull })
            EXPECT_TRUE(told_[0].contains(part)) << told_[0].toStdString();
        EXPECT_EQ(Contents(chosen), earlier);
        // Hidden files are listed too, so a half-written temporary file with a leading dot would
        // be found.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("report.rtf") });
    }
}

TEST_F(En50160RunTest, ClosingTheDialogBeforeTheWorkerReadsLeavesNoFileAndBlocksASecondRun)
{
    GateTheWorker(false);
    QSignalSpy finished(&run_, &En50160Run::Finished);
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), true), En50160Run::Start::Started);
    run_.Abandon(); // returns at once: the worker has not touched the log
    EXPECT_TRUE(run_.Running());
    // The refusal has to come before the launcher is reached, since the gate's future can be taken
    // only once.
    EXPECT_EQ(run_.Begin(log_, NominalConfig(), true), En50160Run::Start::Busy);
    gate_.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !run_.Running(); }));
    EXPECT_TRUE(opened_.empty());
    // An abandoned run ends without the Finished signal, so the test waits on Running instead.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(QDir(platform::TempFolder::Path()).entryList(QDir::Files).isEmpty());
}

TEST_F(En50160RunTest, ClosingTheDialogAfterTheFileWasWrittenRemovesIt)
{
    GateTheWorker(true);
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), true), En50160Run::Start::Started);
    // The file now exists while the end of the run is still held back by the gate, which is the
    // moment Abandon has to cope with.
    ASSERT_TRUE(WaitUntil([&] { return workDone_.load(); }));
    const QDir folder(platform::TempFolder::Path());
    ASSERT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 1);
    run_.Abandon();
    gate_.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !run_.Running(); }));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(told_.empty());
}

// A saved report whose dialog is closed after the worker wrote it, before its end is heard:
// the earlier file at the chosen name stays whole, and nothing of the run stays beside it.
TEST_F(En50160RunTest, ClosingTheDialogKeepsAnEarlierSavedReportWhole)
{
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("report.rtf"));
    QFile earlier(chosen);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    run_.setFileChooser([&](const QString&, const QString&) { return chosen; });
    // The work is done inside Begin, but its end is kept here, so Abandon falls between the two
    // without threads or waiting.
    std::function<void()> heard;
    run_.setLauncher([&](std::function<int()> work, std::function<void()> finished) {
        work();
        heard = finished;
    });
    ASSERT_EQ(run_.Begin(log_, NominalConfig(), false), En50160Run::Start::Started);
    run_.Abandon();
    heard();
    EXPECT_FALSE(run_.Running());
    EXPECT_EQ(Contents(chosen), "earlier");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("report.rtf") });
    EXPECT_TRUE(told_.empty());
}

TEST_F(En50160RunTest, ClosingTheDialogMidPassStopsReadingTheLog)
{
    // This log is local and dies before TearDown waits for the run, so the test itself must wait.
    // Its 200000 readings, about 3.8 years of them, keep the worker reading for a while.
    qz::vector big;
    for (int i = 0; i < 200000; ++i)
        AddVoltages(big, Start + i * TenMinutes, { 230, 231, 229 });
    ASSERT_EQ(run_.Begin(big, NominalConfig(), true), En50160Run::Start::Started);
    // Gives the worker a moment to start its pass. The checks below expect the same outcome
    // wherever Abandon catches it.
    QThread::msleep(2);
    run_.Abandon();
    // From here the log may go: the worker no longer reads it.
    ASSERT_TRUE(WaitUntil([&] { return !run_.Running(); }));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(QDir(platform::TempFolder::Path()).entryList(QDir::Files).isEmpty());
}
