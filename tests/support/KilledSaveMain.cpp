// killed_save <what> <path> <ledger folder or ""> [sql]: begins a save or a change of <path>
// and ends with _exit part way, so no destructor tidies up after it, as when a run is killed.
//   wzd         a wzd save that wrote three bytes of its scratch copy
//   wzdx        a wzdx save that wrote its header
//   unfinished  a change to the wzdx file itself: its rollback journal stays beside it
//   wal         the file turned to WAL mode and changed by <sql>, never checkpointed
//   report      a printed report to the PDF file <path> that has drawn three of its pages
//   en50160     an EN50160 report saved as <path> whose worker has written it, its end not yet
//               heard on the main thread
// Exit status 0 when the work reached the kill, 1 when it failed first, 2 for a bad call.
#include "logfile/AtomicFileWriter.h"
#include "logfile/ScratchLedger.h"
#include "logfile/WzdxSqlite.h"
#include "logfile/WzdxStore.h"
#include "model/QzConfiguration.h"
#include "print/En50160Run.h"
#include "print/PainterCanvas.h"
#include "tests/print/En50160Fixtures.h"

#include <QGuiApplication>
#include <QPrinter>

#include <unistd.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return 2;
    const std::string what = argv[1];
    const std::filesystem::path path = argv[2];
    if (*argv[3] != '\0')
        logfile::KeepScratchLedgerIn(argv[3]);
    try {
        if (what == "wzd") {
            logfile::AtomicFileWriter save(path);
            save.putBytes("log", 3);
            ::_exit(0);
        }
        if (what == "wzdx") {
            WzdxStore store;
            store.BeginSave(path, qz::Configuration());
            ::_exit(0);
        }
        if (what == "unfinished") {
            WzdxDatabase db(path, WzdxDatabase::Mode::Create);
            // A change larger than the cache of a few pages reaches the file before the commit.
            db.Execute("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN; "
                       "UPDATE header SET body = body || zeroblob(1000000)");
            ::_exit(0);
        }
        if (what == "wal" && argc == 5) {
            WzdxDatabase db(path, WzdxDatabase::Mode::Create);
            db.Execute((
                std::string("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; ") + argv[4])
                           .c_str());
            ::_exit(0);
        }
        if (what == "report" || what == "en50160") {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication application(argc, argv);
            const QString file = QString::fromLocal8Bit(argv[2]);
            if (what == "report") {
                QPrinter printer;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                print::PainterCanvas canvas(printer);
                for (int page = 1; page <= 3; ++page) {
                    canvas.drawText(100, 100, QStringLiteral("page %1").arg(page));
                    canvas.newPage();
                }
                ::_exit(canvas.isActive() ? 0 : 1);
            }
            qz::vector log;
            for (int i = 0; i < 50; ++i)
                en50160test::AddVoltages(
                    log, en50160test::Start + i * en50160test::TenMinutes, { 230, 231, 229 });
            En50160Run run;
            run.setFileChooser([&](const QString&, const QString&) { return file; });
            run.setLauncher([](std::function<int()> work, std::function<void()>) {
                ::_exit(work() == 0 ? 0 : 1);
            });
            run.Begin(log, en50160test::NominalConfig(), false);
            return 1;
        }
    } catch (...) {
        return 1;
    }
    return 2;
}
