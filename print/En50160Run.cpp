#include "print/En50160Run.h"

#include "logfile/AtomicFileWriter.h"
#include "logfile/FileAccess.h"
#include "logfile/SaveFailureText.h"
#include "model/RecordList.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/TempFolder.h"
#include "platform/core/PrintedDates.h"
#include "print/core/En50160Report.h"
#include "texts/TextTable.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <libintl.h>
#include <memory>
#include <mutex>

namespace {

QString Text(const char* english)
{
    return QString::fromUtf8(dgettext("lumarix", english));
}

// Why the report could not be written, in the words every failed write of the program uses.
QString FailureOf(const logfile::WriteFailedError& error)
{
    return QString::fromStdString(logfile::SaveProblemText(error.Problem(), error.Detail()));
}

} // namespace

struct En50160Run::State {
    const qz::vector* records = nullptr;
    Configuration config;
    en50160::ReportHeader header;
    // The reader's formats, taken on the main thread; a report on paper gives four-digit years.
    platform::RegionalFormats formats =
        platform::withFourDigitYear(platform::systemRegionalFormats());
    QString path;
    bool open = false;

    std::atomic<bool> cancel { false };
    // Whether the worker reads the log now, so Abandon can wait until it no longer does.
    std::mutex mutex;
    std::condition_variable doneReading;
    bool reading = false;

    // Written by the worker, read on the main thread after it has ended: the complete report
    // beside its file, or why there is none.
    std::unique_ptr<logfile::AtomicFileWriter> report;
    QString failure;
    // Set on the main thread once the report has taken its file's place.
    bool written = false;

    // False when the run was abandoned before it began: the log must not be touched then.
    bool StartReading()
    {
        const std::lock_guard lock(mutex);
        reading = !cancel.load();
        return reading;
    }

    void FinishReading()
    {
        const std::lock_guard lock(mutex);
        reading = false;
        doneReading.notify_all();
    }

    int Work()
    {
        if (!StartReading())
            return 1;
        const en50160::Evaluation evaluation = en50160::Evaluate(*records, config, &cancel);
        FinishReading();
        if (evaluation.cancelled || cancel.load())
            return 1;
        const std::string document = en50160::WriteReport(header, evaluation, formats);
        try {
            report =
                std::make_unique<logfile::AtomicFileWriter>(QFile::encodeName(path).toStdString());
            report->putBytes(document.data(), document.size());
        } catch (const logfile::WriteFailedError& error) {
            report.reset();
            failure = FailureOf(error);
            return 1;
        }
        return 0;
    }

    // On the main thread, once the worker has ended: the report replaces its file unless the
    // run was abandoned first, which leaves an earlier file whole.
    void Place()
    {
        if (!report)
            return;
        if (!cancel.load()) {
            try {
                report->commit();
                written = true;
            } catch (const logfile::WriteFailedError& error) {
                failure = FailureOf(error);
            }
        }
        report.reset();
    }
};

En50160Run::En50160Run(QObject* parent) : QObject(parent)
{
    open_ = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
    choose_ = [](const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, QString(), name, filter);
    };
    tell_ = [](const QString& text) { QMessageBox::warning(nullptr, QString(), text); };
    notify_ = [](const QString& text) { QMessageBox::information(nullptr, QString(), text); };
}

En50160Run::~En50160Run()
{
    Abandon();
}

QString En50160Run::ScratchName()
{
    return platform::TempFolder::Path() +
        QString::fromStdString(UniqueFileName("EN50160-Report", "rtf"));
}

QString En50160Run::FileFilter()
{
    return Text(N_("Rich Text (*.rtf)"));
}

En50160Run::Start En50160Run::Begin(
    const qz::vector& records, const Configuration& config, bool openReport)
{
    if (records.IsEmpty())
        return Start::EmptyLog;
    if (Running())
        return Start::Busy;
    auto state = std::make_shared<State>();
    state->open = openReport;
    if (openReport) {
        state->path = ScratchName();
    } else {
        state->path = choose_ ? choose_(QStringLiteral("EN50160-Report"), FileFilter()) : QString();
        if (state->path.isEmpty())
            return Start::ChoiceCancelled;
        if (QFileInfo(state->path).suffix().isEmpty())
            state->path += QStringLiteral(".rtf");
    }
    state->records = &records;
    state->config = config;
    state->header = en50160::HeaderOf(records, config);

    current_ = state;
    ++live_;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<En50160Run> self(this);
    auto finished = [self, state] {
        QGuiApplication::restoreOverrideCursor();
        state->Place();
        if (self)
            self->Ended(state);
    };
    if (launcher_) {
        launcher_([state] { return state->Work(); }, finished);
    } else {
        state->Work();
        finished();
    }
    return Start::Started;
}

void En50160Run::Abandon()
{
    if (!current_)
        return;
    const std::shared_ptr<State> state = std::move(current_);
    std::unique_lock lock(state->mutex);
    state->cancel.store(true);
    // The token stops the pass within a few thousand records.
    state->doneReading.wait(lock, [&] { return !state->reading; });
}

void En50160Run::Ended(const std::shared_ptr<State>& state)
{
    --live_;
    if (state->cancel.load())
        return; // abandoned: its dialog is gone and its report dropped
    current_.reset();
    if (!state->written) {
        tell_(Text(N_("The EN50160 report could not be written to %1: %2"))
                  .arg(state->path, state->failure));
        Q_EMIT Finished(false);
        return;
    }
    // The scratch file goes with the temporary folder when the program ends.
    if (state->open && !open_(QUrl::fromLocalFile(state->path)))
        notify_(Text(N_("No program opened the EN50160 report. It stays in %1 until Lumarix ends; "
                      "choose \"Save Report to .RTF file\" to keep it."))
                  .arg(state->path));
    Q_EMIT Finished(true);
}
