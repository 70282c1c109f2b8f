#include "app/BatchCheck.h"

#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "app/LogOpeningWzd.h"
#include "app/SaveLedger.h"
#include "app/Utilities.h"
#include "logview/LogView.h"
#include "logwindow/TVen.h"

#include <QByteArray>

#include <exception>
#include <memory>

namespace {

void print(std::ostream& out, const QString& line)
{
    out << '\n' << line.toLocal8Bit().constData();
    out.flush();
}

// The last line ends the output, so a shell prompt starts on a line of its own.
int finish(std::ostream& out, bool failed)
{
    out << '\n';
    out.flush();
    return failed ? 1 : 0;
}

} // namespace

bool IsBatchInvocation(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.at(1) == QLatin1String("-batch") &&
        !arguments.at(0).isEmpty() && arguments.at(0) != QLatin1String("-wifi");
}

void PrepareBatchEnvironment(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[2]) == "-batch" &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString BatchTestName(const QString& path)
{
    // Only the file's own extension: a folder named like a log stays the folder it is.
    const int point = path.lastIndexOf(QLatin1Char('.'));
    if (point < 0 || point < path.lastIndexOf(QLatin1Char('/')))
        return path + QStringLiteral("_test.wzd");
    return path.left(point) + QStringLiteral("_test.wzd");
}

QString BatchWzdxName(const QString& testName)
{
    return testName + QLatin1Char('x');
}

int RunBatchCheck(const QString& path, std::ostream& out)
{
    if (LogOpening::ReaderForPath(path) != LogOpening::Reader::Wzd)
        return 2;
    // Messages go to standard error; the host has no area, so no window is ever shown.
    SetBatchMessages(true);
    // Its saves are listed as the program's are, so that a check killed while it saves leaves
    // no copy behind once the program or the check starts again.
    KeepSaveLedger();
    LogOpeningHost host;
    LogOpening opening(host);
    const QString openFailed = QStringLiteral("Failed!! : Opening file '%1' failed!!").arg(path);

    std::unique_ptr<TVen> window;
    try {
        auto view = std::make_unique<LogView>();
        if (!ReadWzdLog(path, *view)) {
            print(out, openFailed);
            return finish(out, true);
        }
        window = std::make_unique<TVen>(host, std::move(view));
        window->PrepararVistas();
        opening.SetLogWindowCaption(*window, path);
    } catch (const std::exception&) {
        print(out, openFailed);
        return finish(out, true);
    }

    bool failed = false;
    print(out, QStringLiteral("Sucess!! : Opening file '%1' passed!").arg(path));
    const QString testName = BatchTestName(path);
    bool saved = false;
    try {
        saved = opening.SaveAsWzd(*window, testName);
    } catch (const std::exception&) {
        saved = false;
    }
    print(out,
        saved ? QStringLiteral("Sucess!! : Saving file '%1' passed!").arg(path)
              : QStringLiteral("Failed!! : Saving file '%1' failed!").arg(path));
    failed = failed || !saved;

    bool savedWzdx = false;
    try {
        savedWzdx = opening.SaveAsWzdx(*window, BatchWzdxName(testName));
    } catch (const std::exception&) {
        savedWzdx = false;
    }
    print(out,
        savedWzdx ? QStringLiteral("Sucess!! : Saving to wzdx passed!")
                  : QStringLiteral("Failed!! : Saving to wzdx failed!"));
    failed = failed || !savedWzdx;
    return finish(out, failed);
}
