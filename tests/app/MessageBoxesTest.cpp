// What the program tells when it cannot open a file, keeps only part of a download or cannot
// keep a text, in English and German: the missing file named, a refused file named with what is
// wrong with it, a notice titled as one, the room a text has.
#include "AppTestSupport.h"
#include "DecoderStandIn.h"
#include "FrameHost.h"
#include "LanguageFirst.h"
#include "LogOpeningTestData.h"
#include "app/BatchCheck.h"
#include "app/LogOpeningWzd.h"
#include "app/LogStoreDecoders.h"
#include "decoders/InstrumentDecoder.h"
#include "instruments/InstrumentTable.h"
#include "logview/LogView.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "print/PrintProgressDialog.h"
#include "tools/wzdgen/WzdLogMaker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using MessageBoxesTest = LogOpeningFixture;

// German messages while it lives, when asked. Only around what opens no log window: a window
// opened in German keeps texts of its language for the windows after it.
using InGerman = LanguageFirst;

// "Can not read file." in a box without a title, naming no file.
TEST_F(MessageBoxesTest, AMissingFileIsNamedAndSaidToBeMissing)
{
    for (const bool german : { false, true }) {
        const InGerman language(german);
        const std::string missing = german ? "“ ist nicht vorhanden." : "\" does not exist.";
        for (const char* name : { "gone.wzd", "gone.wzdx", "Data1.DAT" }) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            const std::string told = std::string("Lumarix Classic: ") +
                (german ? "Die Datei „" : "The file \"") +
                QDir::toNativeSeparators(path).toStdString() + missing;
            testing::internal::CaptureStderr();
            EXPECT_EQ(opening.OpenChosenFile(path), nullptr) << name;
            EXPECT_NE(testing::internal::GetCapturedStderr().find(told), std::string::npos) << told;
        }
        // A file named at the start is told alike.
        testing::internal::CaptureStderr();
        opening.OpenFromCommandLine(dir.filePath(QStringLiteral("started.wzd")), {});
        EXPECT_NE(testing::internal::GetCapturedStderr().find(missing), std::string::npos);
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// "Can not read file." in a box without a title, naming neither the file nor what is wrong with
// it, for a damaged log and an empty analyser file alike.
TEST_F(MessageBoxesTest, ARefusedFileIsNamedWithWhatIsWrongWithIt)
{
    InstallLogStoreDecoders();
    const QString cut = dir.filePath(QStringLiteral("cut.wzd"));
    ASSERT_TRUE(QFile::copy(WzdFixture("bad_cut_body.wzd"), cut));
    const QString empty = dir.filePath(QStringLiteral("empty.dat"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const struct {
        QString path;
        const char* english;
        const char* german;
    } cases[] = {
        { cut, "The file \"cut.wzd\" cannot be read.\n\nThe file is cut short at record 1.",
            "Die Datei „cut.wzd“ kann nicht gelesen werden.\n\nDie Datei bricht bei Datensatz 1 "
            "ab." },
        { empty, "The file \"empty.dat\" cannot be read.\n\nThe file is empty.",
            "Die Datei „empty.dat“ kann nicht gelesen werden.\n\nDie Datei ist leer." },
    };
    for (const bool german : { false, true }) {
        const InGerman language(german);
        for (const auto& c : cases) {
            const std::string told =
                std::string("Lumarix Classic: ") + (german ? c.german : c.english);
            testing::internal::CaptureStderr();
            EXPECT_EQ(opening.OpenChosenFile(c.path), nullptr);
            EXPECT_NE(testing::internal::GetCapturedStderr().find(told), std::string::npos) << told;
        }
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// Runs `open` and says whether it returned within ten seconds. A reader waiting on a pipe for
// a writer is then let go by one, so that the test fails instead of hanging.
bool ReturnsAtOnce(const QString& path, const std::function<void()>& open)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool waited = false;
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            return;
        waited = true;
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        returned.wait(lock, [&] { return done; });
        if (writer >= 0)
            ::close(writer);
    });
    open();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_all();
    watch.join();
    return !waited;
}

// Anything but a regular file named as a log: a pipe held the opening and the batch check in
// open() until another program wrote to it, and a device was refused as "Invalid argument".
TEST_F(MessageBoxesTest, WhatIsNoRegularFileIsRefusedAtOnceWithWhatItIs)
{
    InstallLogStoreDecoders();
    const auto link = [](const QString& target) {
        return [target](const QString& path) { return QFile::link(target, path); };
    };
    const struct {
        const char* stem;
        std::function<bool(const QString&)> make;
        const char* english;
        const char* german;
    } kinds[] = {
        { "pipe",
            [](const QString& path) {
                return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
            },
            "It is a pipe, not a log file.", "Es ist eine Pipe, keine Aufzeichnungsdatei." },
        { "device", link(QStringLiteral("/dev/null")), "It is a device, not a log file.",
            "Es ist ein Gerät, keine Aufzeichnungsdatei." },
        { "socket",
            [](const QString& path) {
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                const QByteArray name = QFile::encodeName(path);
                std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // The socket file stays once its descriptor is closed.
                const bool bound =
                    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
                ::close(fd);
                return bound;
            },
            "It is a socket, not a log file.", "Es ist ein Socket, keine Aufzeichnungsdatei." },
        { "folder", [](const QString& path) { return QDir().mkdir(path); },
            "It is a folder, not a log file.", "Es ist ein Ordner, keine Aufzeichnungsdatei." },
        { "dangling", link(QStringLiteral("/nowhere/at/all.wzd")),
            "It is a link to a file that does not exist.",
            "Es ist eine Verknüpfung auf eine Datei, die nicht vorhanden ist." },
    };
    for (const auto& kind : kinds) {
        for (const char* extension : { ".wzd", ".wzdx", ".dat" }) {
            const QString name = QString::fromLatin1(kind.stem) + QString::fromLatin1(extension);
            ASSERT_TRUE(kind.make(dir.filePath(name))) << name.toStdString();
        }
    }
    const auto said = [&](const QString& name, bool german, bool checked, const auto& kind) {
        const std::string why = german ? kind.german : kind.english;
        // The opening tells a file that is not there before any reader sees it.
        if (!checked && std::string(kind.stem) == "dangling")
            return std::string(german ? "“ ist nicht vorhanden." : "\" does not exist.");
        return std::string(german ? "Die Datei „" : "The file \"") + name.toStdString() +
            (german ? "“ kann nicht gelesen werden.\n\n" : "\" cannot be read.\n\n") + why;
    };
    for (const bool german : { false, true }) {
        const InGerman language(german);
        for (const auto& kind : kinds) {
            const QString wzd = QString::fromLatin1(kind.stem) + QStringLiteral(".wzd");
            const std::vector<std::pair<QString, std::function<void(const QString&)>>> roads {
                { wzd, [&](const QString& path) { opening.OpenChosenFile(path); } },
                { QString::fromLatin1(kind.stem) + QStringLiteral(".wzdx"),
                    [&](const QString& path) { opening.OpenChosenFile(path); } },
                { QString::fromLatin1(kind.stem) + QStringLiteral(".dat"),
                    [&](const QString& path) { opening.OpenChosenFile(path); } },
                { wzd, [&](const QString& path) { opening.DropFiles({ path }); } },
                { wzd, [&](const QString& path) { opening.OpenFromCommandLine(path, {}); } },
            };
            for (std::size_t road = 0; road < roads.size(); ++road) {
                const auto& [name, open] = roads[road];
                SCOPED_TRACE(name.toStdString() + " by road " + std::to_string(road));
                testing::internal::CaptureStderr();
                EXPECT_TRUE(ReturnsAtOnce(dir.filePath(name), [&] { open(dir.filePath(name)); }));
                const std::string told = testing::internal::GetCapturedStderr();
                EXPECT_NE(told.find(said(name, german, false, kind)), std::string::npos) << told;
            }
            SCOPED_TRACE(wzd.toStdString() + " by the batch check");
            std::ostringstream out;
            int status = 0;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(ReturnsAtOnce(
                dir.filePath(wzd), [&] { status = RunBatchCheck(dir.filePath(wzd), out); }));
            const std::string told = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, 1);
            EXPECT_NE(out.str().find("Failed!! : Opening file"), std::string::npos) << out.str();
            EXPECT_NE(told.find(said(wzd, german, true, kind)), std::string::npos) << told;
        }
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A log cut while it was read ended the program with every window open; it is refused by its
// name now, and the windows open stay as they were.
TEST_F(MessageBoxesTest, ALogCutWhileItIsReadIsRefusedByNameAndTheOpenWindowsStay)
{
    const QString kept = dir.filePath(QStringLiteral("kept.wzd"));
    ASSERT_TRUE(QFile::copy(WzdFixture("families_v42.wzd"), kept));
    TVen* window = opening.OpenChosenFile(kept);
    ASSERT_NE(window, nullptr);
    const std::uint32_t records = window->Records.Count();
    wzdgen::LogSpec spec;
    spec.count = 3 * logfile::ReadProgressStep;
    const std::vector<unsigned char> image = wzdgen::MakeLog(spec);
    const QString large = dir.filePath(QStringLiteral("large.wzd"));
    for (const bool german : { false, true }) {
        const InGerman language(german);
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
        file.close();
        QString told;
        LogView view;
        const bool read = ReadWzdLog(
            large, view, [&](const QString& text, const QString&, QMessageBox::Icon) { told = text; },
            [&](std::uint64_t done, std::uint64_t) {
                if (done > 0 && file.size() == qint64(image.size())) {
                    EXPECT_TRUE(file.resize(4096));
                }
                return true;
            });
        EXPECT_FALSE(read);
        EXPECT_EQ(told.toStdString(),
            german ? "Die Datei „large.wzd“ kann nicht gelesen werden.\n\nSie wurde geändert, "
                     "während sie gelesen wurde: Ein anderes Programm hat sie gekürzt oder in "
                     "sie geschrieben. Öffnen Sie sie erneut, sobald sie vollständig ist."
                   : "The file \"large.wzd\" cannot be read.\n\nIt changed while it was being "
                     "read: another program cut it or wrote to it. Open it again once it is "
                     "complete.");
    }
    ASSERT_EQ(host.logWindows().size(), 1);
    EXPECT_EQ(host.logWindows().front(), window);
    EXPECT_EQ(window->Records.Count(), records);
}

// The refusal of a log cut while its progress showed stood over that progress, whose edge showed
// under the box until OK.
TEST_F(MessageBoxesTest, ARefusalDuringAReadHidesItsProgress)
{
    const int delay = std::exchange(LogOpening::SaveProgressDelayMs, 0);
    host.dialogParent = &host.frame;
    wzdgen::LogSpec spec;
    spec.count = 3 * logfile::ReadProgressStep;
    const std::vector<unsigned char> image = wzdgen::MakeLog(spec);
    const QString large = dir.filePath(QStringLiteral("large.wzd"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    file.close();
    const auto progressShown = [&] {
        for (auto* progress : host.frame.findChildren<print::PrintProgressDialog*>())
            if (progress->isVisible())
                return true;
        return false;
    };
    // Cut once the progress shows; then, with the box up, look under it.
    std::optional<bool> progressUnderBox;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (file.size() == qint64(image.size()) && progressShown())
            file.resize(4096);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            progressUnderBox = progressShown();
            box->accept();
        }
    });
    watch.start(0);
    SetBatchMessages(false);
    EXPECT_EQ(opening.OpenChosenFile(large), nullptr);
    SetBatchMessages(true);
    watch.stop();
    LogOpening::SaveProgressDelayMs = delay;
    ASSERT_TRUE(progressUnderBox.has_value()) << "no refusal showed";
    EXPECT_FALSE(*progressUnderBox);
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A download that kept part of its data told so in a box titled "Error", as if nothing had come.
TEST_F(MessageBoxesTest, WhatADownloadLeftOutIsANotice)
{
    struct Decoder : decoders::InstrumentDecoder {
        decoders::DecodeResult Decode(
            const decoders::DownloadImage&, LogDocument& log) const override
        {
            AddOneChannelRecord(log, 45000.5);
            return { true, {}, "2 records past the end of the memory were left out." };
        }
    } decoder;
    const DecoderStandIn standIn(Instrument::Recorder6250, decoder);
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    testing::internal::CaptureStderr();
    EXPECT_NE(opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45000.0), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("Notice: 2 records past the end of the memory were left out."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Error"), std::string::npos) << said;

    // On screen: the notice's title and the information icon.
    SetBatchMessages(false);
    for (const bool german : { false, true }) {
        const InGerman language(german);
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                icon = box->icon();
                box->accept();
            }
        });
        ShowNotice(QStringLiteral("kept"));
        EXPECT_EQ(title.toStdString(), german ? "Hinweis" : "Notice");
        EXPECT_EQ(icon, QMessageBox::Information);
    }
    SetBatchMessages(true);
}

// The large log's save notice stood in the middle of the screen, off the right edge of the main
// window it speaks for: a box stands over the active window, or over the main window when none is
// active yet (just after the Save as dialog closed).
TEST_F(MessageBoxesTest, ABoxStandsOverTheWindowItSpeaksFor)
{
    SetBatchMessages(false);
    QMainWindow& window = host.frame;
    for (const bool active : { true, false }) {
        window.setGeometry(300, 200, 500, 400);
        if (active) {
            window.activateWindow();
            ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }));
        } else {
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
        }
        QRect box;
        QTimer::singleShot(0, [&] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box = shown->frameGeometry();
                shown->accept();
            }
        });
        ShowMessageBox(QStringLiteral("Due to the large file size, please allow a few minutes "
                                      "to process and save your data."),
            QStringLiteral("Information"), QMessageBox::Information);
        EXPECT_TRUE(window.frameGeometry().contains(box))
            << active << ": " << box.x() << "," << box.y() << " " << box.width() << "x"
            << box.height();
        EXPECT_LE((box.center() - window.frameGeometry().center()).manhattanLength(), 4) << active;
    }
    SetBatchMessages(true);
}

// "The measurement name is too long for a log file: 511 bytes." read as if 511 passed a bound
// of 511: the bound is the settings line it shares.
TEST_F(MessageBoxesTest, ASettingsTextTooLongForItsLineIsToldWithTheRoomLeft)
{
    const QString source = dir.filePath(QStringLiteral("site.wzd"));
    ASSERT_TRUE(QFile::copy(WzdFixture("families_v42.wzd"), source));
    TVen* window = opening.OpenChosenFile(source);
    ASSERT_NE(window, nullptr);
    window->Config.measurementName = std::string(511, 'x');
    for (const bool german : { false, true }) {
        const InGerman language(german);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(opening.SaveAs(*window, dir.filePath(QStringLiteral("copy.wzd"))));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(german
                          ? "Der Messungsname ist für eine Aufzeichnungsdatei zu lang: 511 Bytes, "
                            "während die Zeile, die er mit Firmwareversion, Seriennummer und "
                            "Währungstext teilt, Platz für "
                          : "The measurement name is too long for a log file: 511 bytes, where "
                            "the line it shares with the firmware version, serial number and "
                            "currency text leaves room for "),
            std::string::npos)
            << said;
    }
}

} // namespace
