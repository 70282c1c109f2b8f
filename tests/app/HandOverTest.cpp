// A second start of the program hands its file to the running instance and ends.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include "app/ProgramEntry.h"
#include "app/ProgramRequests.h"
#include "app/TVP.h"
#include "platform/SingleInstance.h"
#include "print/PrintProgressDialog.h"
#include "tests/support/MadeLogs.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

class HandOverTest : public MainWindowTest {
protected:
    // Starts the program as a later instance with `argument`.
    void StartSecond(const QString& argument)
    {
        second_.setProgram(QStringLiteral(LUMARIX_PROGRAM));
        second_.setArguments({ argument });
        second_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second_.start();
        ASSERT_TRUE(second_.waitForStarted(10000)) << second_.errorString().toStdString();
    }

    void ExpectSecondEnded()
    {
        ASSERT_TRUE(WaitUntil([&] { return second_.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second_.exitCode(), 0);
    }

    QString MakeFile(const QString& name)
    {
        const QString path = TempPath() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("log");
        return path;
    }

    // Every hand-over is taken at once, as by a program that nothing holds.
    void TakeEveryHandOver()
    {
        QObject::connect(&*first_, &platform::SingleInstance::HandedOver, &*first_,
            [](const QString&, const platform::HandOverReply& reply) {
                reply(platform::HandOverAnswer::Taken);
            });
    }

    // Hands every file over to `window`, whose opening of it raises a box, as a damaged file
    // does, that stays open until `release` holds; true when it held before the box gave up
    // waiting (15 s).
    void RaiseBoxOnOpening(TVP& window, const std::function<bool()>& release, bool& released)
    {
        QObject::connect(
            &*first_, &platform::SingleInstance::HandedOver, &window, &TVP::AcceptHandOver);
        QObject::connect(&window, &TVP::LogFileRequested, &window, [&, release] {
            QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Can not read file."));
            QTimer poll;
            QDeadlineTimer patience(15000);
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                if (release() || patience.hasExpired()) {
                    released = release();
                    box.done(0);
                }
            });
            poll.start(20);
            box.exec();
        });
    }

    std::optional<platform::SingleInstance> first_ { std::in_place,
        QString::fromLatin1(InstanceKey) };
    QProcess second_;
};

TEST_F(HandOverTest, SecondStartHandsAnExistingLogToTheFirstAndEnds)
{
    ASSERT_TRUE(first_->IsFirst());
    TVP window;
    QObject::connect(
        &*first_, &platform::SingleInstance::HandedOver, &window, &TVP::AcceptHandOver);
    QSignalSpy opened(&window, &TVP::LogFileRequested);
    ASSERT_TRUE(first_->Listen());
    // Characters outside any 8-bit code page survive the hand-over.
    const QString log = MakeFile(QStringLiteral("Messung Ω ü 測定.wzd"));

    StartSecond(log);
    ExpectSecondEnded();

    ASSERT_TRUE(WaitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), log);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(HandOverTest, AFileHandedOverDuringLongWorkOpensOnceTheWorkHasEnded)
{
    TVP window;
    window.show();
    QSignalSpy opened(&window, &TVP::LogFileRequested);
    const QString log = MakeFile(QStringLiteral("during.wzd"));
    // A save, a printout or an opening turning the event loop under its progress.
    auto progress = std::make_unique<print::PrintProgressDialog>(
        &window, QStringLiteral("long.wzd"), QStringLiteral("Cancelling..."));
    progress->show();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == progress.get(); }));

    window.AcceptHandOver(log);
    QTest::qWait(400);
    EXPECT_EQ(opened.count(), 0) << "the opening ran inside the long work";

    progress.reset();
    ASSERT_TRUE(WaitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), log);
}

// A dialog closed in one turn of its loop is no longer modal, while the command that runs it
// goes on once its exec returns: a hand-over retried in that turn opened inside the command.
TEST_F(HandOverTest, AFileHandedOverAsADialogClosesOpensAfterItsCommand)
{
    TVP window;
    window.IdleLoopLevel = 0; // the test runs no application loop
    window.show();
    QSignalSpy opened(&window, &TVP::LogFileRequested);
    const QString log = MakeFile(QStringLiteral("closing.wzd"));
    bool commandRunning = true;
    int openedInsideCommand = -1;
    QObject::connect(&window, &TVP::LogFileRequested, &window,
        [&] { openedInsideCommand = commandRunning ? 1 : 0; });
    QDialog dialog(&window);
    QTimer::singleShot(0, &dialog, [&] {
        window.AcceptHandOver(log);
        // Closed, its loop still turning: the hand-over's retry comes due meanwhile.
        dialog.hide();
        QTest::qWait(400);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(opened.count(), 0) << "the file opened before the dialog's command went on";
    commandRunning = false;
    ASSERT_TRUE(WaitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(openedInsideCommand, 0);
}

TEST_F(HandOverTest, SecondStartWithAMissingFileOnlyRaisesTheFirst)
{
    TakeEveryHandOver();
    QSignalSpy handed(&*first_, &platform::SingleInstance::HandedOver);
    ASSERT_TRUE(first_->Listen());

    StartSecond(TempPath() + "/missing.wzd");
    ExpectSecondEnded();

    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).toString(), QString());
}

TEST_F(HandOverTest, SecondStartWaitsForAFirstThatIsStillStarting)
{
    TakeEveryHandOver();
    QSignalSpy handed(&*first_, &platform::SingleInstance::HandedOver);
    const QString log = MakeFile(QStringLiteral("late.wzd"));

    StartSecond(log);
    // The first instance holds the lock but serves only after its window exists.
    QThread::msleep(700);
    ASSERT_TRUE(first_->Listen());
    ExpectSecondEnded();

    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).toString(), log);
}

TEST_F(HandOverTest, LaterStartIsAnsweredWhileTheBoxOfItsFileIsStillOpen)
{
    TVP window;
    ASSERT_TRUE(first_->Listen());
    std::atomic<int> answer { -1 };
    bool released = false;
    RaiseBoxOnOpening(
        window, [&] { return answer.load() != -1; }, released);
    const QString log = MakeFile(QStringLiteral("damaged.wzd"));

    // The box stays open until the later start has its answer.
    std::thread second([&] { answer = int(first_->HandOver(log)); });
    const bool ended = WaitUntil([&] { return answer.load() != -1; }, 20000);
    second.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(answer.load(), int(platform::HandOverAnswer::Taken));
    ASSERT_TRUE(WaitUntil([&] { return released; }));
}

TEST_F(HandOverTest, LaterStartThatWentAwayBeforeItsAnswerIsNoFault)
{
    TVP window;
    ASSERT_TRUE(first_->Listen());
    std::atomic<bool> gone { false };
    bool released = false;
    RaiseBoxOnOpening(
        window, [&] { return gone.load(); }, released);
    QSignalSpy handed(&*first_, &platform::SingleInstance::HandedOver);
    const QByteArray path = MakeFile(QStringLiteral("gone.wzd")).toUtf8();

    // A later start that sends its path and closes at once, as one that gave up does.
    std::thread second([&] {
        QLocalSocket socket;
        socket.connectToServer(first_->ServerName());
        if (socket.waitForConnected(5000)) {
            QByteArray message;
            QDataStream(&message, QIODevice::WriteOnly) << quint32(path.size());
            socket.write(message + path);
            socket.waitForBytesWritten(2000);
            socket.abort();
        }
        gone = true;
    });
    const bool ended = WaitUntil([&] { return gone.load() && released; }, 20000);
    second.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(handed.count(), 1);
    // The connection's end is seen after the box closed; the first instance carries on.
    WaitUntil([] { return false; }, 300);
}

// A later start handed over behind a close that ends the program opens nothing there: it hears
// that the program is closing, waits for it to end and then is the program itself.
TEST_F(HandOverTest, ALaterStartBehindTheClosingProgramIsTheProgramOnceThatHasEnded)
{
    TVP window;
    window.show();
    QObject::connect(
        &*first_, &platform::SingleInstance::HandedOver, &window, &TVP::AcceptHandOver);
    QSignalSpy opened(&window, &TVP::LogFileRequested);
    ASSERT_TRUE(first_->Listen());
    auto progress = std::make_unique<print::PrintProgressDialog>(
        &window, QStringLiteral("long.wzd"), QStringLiteral("Cancelling..."));
    progress->show();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == progress.get(); }));
    EXPECT_FALSE(window.Requests().Close(true));
    wzdgen::LogSpec spec;
    spec.count = 20;
    const QString log = QString::fromStdString(
        madelogs::WriteLogFile(spec, TempPath().toStdString(), "after").string());
    StartSecond(log);
    QTest::qWait(700);
    EXPECT_EQ(second_.state(), QProcess::Running) << "the later start did not wait for its answer";

    // The work ends: the close comes first, the program ends, and the file opened nowhere.
    progress.reset();
    ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    QTest::qWait(300);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(second_.state(), QProcess::Running) << "the later start gave up";

    // The first program's process ends with its lock; the later start takes it and now answers
    // later ones.
    const QString lock = first_->ServerName() + QStringLiteral(".lock");
    first_.reset();
    ASSERT_TRUE(WaitUntil(
        [&] {
            qint64 holder = 0;
            return QLockFile(lock).getLockInfo(&holder, nullptr, nullptr) &&
                holder == second_.processId();
        },
        30000));
    platform::SingleInstance third(QString::fromLatin1(InstanceKey));
    EXPECT_FALSE(third.IsFirst());
    EXPECT_EQ(third.HandOver(QString(), std::chrono::seconds(30)), platform::HandOverAnswer::Taken);
    // Ended as a crashed run would be: its socket goes too.
    second_.kill();
    second_.waitForFinished();
    QLocalServer::removeServer(third.ServerName());
}

TEST_F(HandOverTest, FirstInstanceReplacesASocketLeftByACrashedRun)
{
    // A crashed run leaves its socket file behind; the lock shows nobody serves it.
    QFile stale(first_->ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(first_->Listen());
}

TEST(HandOverPath, IsTheAbsolutePathOfAnExistingFileOnly)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("a.wzd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    EXPECT_EQ(HandOverPath({ "LumarixClassic", "a.wzd" }), QDir(folder.path()).filePath("a.wzd"));
    // The running program says why it does not open a pipe; a later start never opens it.
    ASSERT_EQ(::mkfifo(folder.filePath("pipe.wzd").toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(
        HandOverPath({ "LumarixClassic", "pipe.wzd" }), QDir(folder.path()).filePath("pipe.wzd"));
    QDir::setCurrent(previous);
    EXPECT_EQ(HandOverPath({ "LumarixClassic" }), QString());
    EXPECT_EQ(HandOverPath({ "LumarixClassic", "" }), QString());
    EXPECT_EQ(HandOverPath({ "LumarixClassic", folder.path() }), QString());
}

} // namespace
