/*
 * Collects what the Export Assistant must know about the active log window, shows it modally and
 * runs its export on a worker Thread. Show builds the dialog once, with its launcher and file
 * chooser, and hands it fresh facts at each showing. The launcher notes which window the run
 * reads, and the Terminated handler clears that note and passes the result back to the dialog.
 * StopReading and the destructor use it to end a run before the log it reads goes away. A separate
 * mark on the window tells which log the downloaded event list belongs to.
 */
#include "app/ExportCommand.h"

#include "app/ExportRunProgress.h"
#include "app/TVP.h"
#include "app/Thread.h"
#include "app/Utilities.h"
#include "export/TDlgExport.h"
#include "export/core/ExportSurvey.h"
#include "logwindow/ExportView.h"
#include "logwindow/TVen.h"
#include "model/RecordList.h"
#include "platform/TempFolder.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "texts/PhaseLists.h"
#include "texts/TextTable.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>

#include <memory>

namespace {

constexpr char kDownloadProperty[] = "lumarixAnalyserDownload";
// Number of the newest analyser download in this run of the program; 0 means none yet.
int lastAnalyserDownload = 0;

// The main window's (translated) captions of the program's text table, for the names the
// export writes.
exportcore::ExportTexts TextsOf(const MainTexts& main)
{
    // Untranslated names are left out, not entered as empty captions.
    exportcore::ExportTexts translated;
    for (const texts::LabelEntry& label : texts::labelTable()) {
        const QString text = main.Text(label.name);
        if (!text.isEmpty())
            translated.captions.emplace(label.name, text.toStdString());
    }
    // The five lines of a phase list are keyed by name and index, from "name#0" to "name#4".
    for (const std::string_view list : texts::kPhaseListNames)
        for (int i = 0; i < 5; ++i)
            if (const QString line = main.Line(list, i); !line.isEmpty())
                translated.captions.emplace(
                    std::string(list) + '#' + std::to_string(i), line.toStdString());
    return translated;
}

void SampleSourcesOf(TVen& window, int page, exportcore::SampleSources& s)
{
    // Pages other than these two, and -1 for a window without tabs, become Other.
    s.page = page == LogPage::Transients ? exportcore::SamplePage::Transients
        : page == LogPage::WaveEvent     ? exportcore::SamplePage::WaveEvent
                                         : exportcore::SamplePage::Other;
    s.inrushCount = window.View.InrushCount;
    s.currentInrush = window.View.CurrentInrush;
    s.currentTransient = window.View.CurrentTransient;
    s.waveEvents.assign(window.View.WaveEvents.begin(), window.View.WaveEvents.end());
    s.currentWaveEvent = window.View.CurrentWaveEvent;
    for (int c = 0; c < 8; ++c) {
        s.transientChannels[std::size_t(c)] = window.View.TransientChannels[std::size_t(c)] != 0;
        s.waveformChannels[std::size_t(c)] = window.View.WaveformChecked[std::size_t(c)] != 0;
    }
    const charts::GraficosPanel& panel = window.panelOf(LogPage::WaveEvent);
    // These titles are read whichever page is active. They are appended, so `s` must come with an
    // empty waveEventSeries; without a chart none are added.
    if (const platform::Chart* chart = panel.Graficos[0])
        for (int i = 0; i < chart->seriesCount(); ++i)
            s.waveEventSeries.push_back(chart->series(i).title().toStdString());
}

TDlgExport::LogFacts FactsOf(TVen& window, const MainTexts& main)
{
    TDlgExport::LogFacts facts;
    facts.texts = TextsOf(main);
    facts.view = ExportViewOf(window);
    // A reference into `facts`: what SampleSourcesOf writes through it below is returned with
    // them.
    exportcore::ExportLogView& view = facts.view;
    // The survey finds what the records hold; OffersInView then fits its offers to this window's
    // view.
    const exportcore::ExportSurvey survey =
        exportcore::SurveyRecords(window.View.Records, !window.View.Profiles.empty());
    facts.offers = exportcore::OffersInView(survey.offers, view);
    facts.hasEvents = survey.hasEvents;
    facts.hasTrend = survey.hasTrend;
    facts.caption = window.windowTitle();
    const int page = window.HojaPestanyas ? window.HojaPestanyas->currentIndex() : -1;
    facts.onWaveEventPage = page == LogPage::WaveEvent;
    // An empty log has no last record to ask for a time, so its end is 0.
    facts.logEnd = window.View.Records.IsEmpty() ? 0 : window.View.Records.LastTime();
    // Without this test an older download, or a log opened from disk, would be exported with
    // another log's events.
    if (IsLastAnalyserDownload(window))
        facts.eventListPath = platform::TempFolder::Path() + QStringLiteral("events.dat");
    SampleSourcesOf(window, page, view.samples);
    return facts;
}

} // namespace

void MarkAnalyserDownload(QObject& window)
{
    // Counting up before storing makes the first mark 1. After a second download the first window
    // still holds 1 while the counter is 2, so it stops being the last without being touched.
    window.setProperty(kDownloadProperty, ++lastAnalyserDownload);
}

bool IsLastAnalyserDownload(const QObject& window)
{
    const QVariant mark = window.property(kDownloadProperty);
    // A window never marked has an invalid property, which toInt would turn into 0, equal to the
    // counter before the first download; hence isValid.
    return mark.isValid() && mark.toInt() == lastAnalyserDownload;
}

ExportCommand::ExportCommand(TVP& mainWindow, std::function<TVen*()> activeLog, QObject* parent)
    : QObject(parent), vp_(mainWindow), activeLog_(std::move(activeLog))
{
    for (QAction* action : { vp_.FileExport, vp_.BotonExport })
        if (action)
            connect(action, &QAction::triggered, this, [this] { Show(false); });
    for (QAction* action : { vp_.PopupExportWaveform, vp_.TransientsExportWaveform })
        if (action)
            connect(action, &QAction::triggered, this, [this] { Show(true); });
}

void ExportCommand::Show(bool waveformOnly)
{
    TVen* window = activeLog_();
    if (!window)
        return;
    // dialog_ turns null by itself if the main window deletes the dialog, and the next showing
    // builds a new one.
    if (!dialog_) {
        dialog_ = new TDlgExport(&vp_);
        dialog_->setLauncher([this](auto work, auto finished, const auto& progress) {
            // Shared by the worker, which fills it, and the Terminated handler, which reads it, so
            // it outlives whichever lambda goes first.
            auto result = std::make_shared<exportcore::ExportResult>();
            runProgress_ = std::make_unique<ExportRunProgress>(*dialog_, progress);
            running_ = new Thread(
                [work, result](QWidget*) {
                    *result = work();
                    // The exit code repeats the result, 0 for Done and 1 for the rest, so
                    // Succeeded can be checked against the status below.
                    return result->status == exportcore::ExportResult::Done ? 0 : 1;
                },
                nullptr);
            // Copied at the start of the run, so it names the log this run reads even if shownFor_
            // changes later.
            reading_ = shownFor_;
            QObject::connect(
                running_, &Thread::Terminated, this, [this, finished, result](Thread* t) {
                    // The run's state is cleared before `finished` is called, so code reached from
                    // there sees no export running.
                    running_ = nullptr;
                    reading_ = nullptr;
                    runProgress_.reset();
                    // A work that returned Done gives exit code 0. Done without success therefore
                    // means the thread ended some other way, and it must not be reported as a
                    // finished export.
                    if (!t->Succeeded() && result->status == exportcore::ExportResult::Done)
                        *result = { exportcore::ExportResult::Failed, N_("The export stopped.") };
                    finished(*result);
                });
        });
        dialog_->setFileChooser([this](const QString& name, const QString& filter) {
            const QString folder = LoadLastFolder(QStringLiteral("Export"));
            // A name the edit holds may already be a whole path.
            const QString chosen = QFileDialog::getSaveFileName(
                dialog_, QString(), QDir(folder).filePath(name), filter);
            // A cancelled choice is empty and leaves the remembered folder alone.
            if (!chosen.isEmpty())
                SaveLastFolder(QStringLiteral("Export"), chosen);
            return chosen;
        });
    }
    vp_.ExportWaveformOnly = waveformOnly;
    // Must be set before exec, because the launcher, called while the dialog is open, copies it
    // into reading_.
    shownFor_ = window;
    TDlgExport::LogFacts facts = FactsOf(*window, vp_.Texts);
    facts.view.samples.waveformOnly = waveformOnly;
    dialog_->FormShow(facts, waveformOnly);
    // Blocks in a nested event loop until the dialog closes, so the waveform flag holds just for
    // this showing.
    dialog_->exec();
    vp_.ExportWaveformOnly = false;
}

TDlgExport* ExportCommand::Dialog() const
{
    return dialog_;
}

ExportCommand::~ExportCommand()
{
    stopRunning();
}

void ExportCommand::StopReading(const TVen& window)
{
    // The windows are compared by address: closing a log the export does not read leaves the run
    // going.
    if (reading_ == &window)
        stopRunning();
}

void ExportCommand::stopRunning()
{
    if (!running_)
        return;
    // Cancel goes first, as FinishNow would otherwise wait for a worker nobody had told to stop.
    // The dialog may already be gone when the program closes.
    if (dialog_)
        dialog_->BotonCancelClick();
    // The worker looks at the cancel flag every few thousand records: a short wait.
    running_->FinishNow();
}
