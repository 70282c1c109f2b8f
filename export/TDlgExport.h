#pragma once
// The "Export Assistant": offers the parameters the active log holds, remembers the choices
// in the settings group "Export" (and "Export/KS6250" for recorder logs), asks for the file
// and runs the text export on a worker. The worker sees only a snapshot of the options and
// of the log window, taken here on the main thread.
#include "export/core/ExportOptions.h"
#include "export/core/ExportText.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TDlgExport : public QDialog {
    Q_OBJECT
public:
    // How far a run has come, for its progress dialog: the worker's steps, the status that says
    // so with the steps done and their total for %1 and %2, and the title (the file's name).
    struct RunProgress {
        std::shared_ptr<const exportcore::ExportProgress> steps;
        QString status;
        QString title;
    };
    // Starts `work` off the main thread and calls `finished` on the main thread with its result;
    // `progress` is the run's.
    using Launcher = std::function<void(std::function<exportcore::ExportResult()> work,
        std::function<void(const exportcore::ExportResult&)> finished,
        const RunProgress& progress)>;
    // Asks for the output file: start folder, proposed name, filter; empty when cancelled.
    using FileChooser = std::function<QString(const QString& name, const QString& filter)>;
    // Shows a message to the user.
    using Messenger = std::function<void(const QString& text)>;

    explicit TDlgExport(QWidget* parent = nullptr);
    ~TDlgExport() override;

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Both the notices and the warnings of failed runs go to `messenger`.
    void setMessenger(Messenger messenger)
    {
        message_ = messenger;
        warning_ = std::move(messenger);
    }

    // What a showing needs of the active log window.
    struct LogFacts {
        exportcore::ExportLogView view;
        exportcore::LogOffers offers;
        exportcore::ExportTexts texts;
        QString caption; // the log window's caption
        bool onWaveEventPage = false;
        bool hasEvents = false;
        bool hasTrend = false;
        double logEnd = 0; // the Kelmarind trend runs to it
        // The analyser's event list when this log came from the last analyser download.
        QString eventListPath;
    };
    // Prepares the dialog for a log (list, events, recorder group, saved choices), sized and
    // placed for its showing.
    void FormShow(const LogFacts& log, bool waveformOnly);

    // The options a run would use now, with the ticked list items as parameter boxes.
    exportcore::ExportOptions SnapshotOptions() const;
    void SyncParameterChecks(exportcore::ParamSet& params) const;

    void LoadExportSettings();
    void SaveExportSettings();
    void SetInputsEnabled(bool enabled);

    void BotonBrowseClick();
    void BotonOKClick();
    void BotonCancelClick();
    bool Running() const { return running_; }
    // Escape and the title bar's close answer as Cancel does.
    void reject() override;

    QListWidget* CLBParams = nullptr;
    QPushButton *BotonAll = nullptr, *BotonNone = nullptr, *BotonBrowse = nullptr,
                *BotonCancel = nullptr;
    QGroupBox *GBParameters = nullptr, *GBSeries = nullptr, *GBEvents = nullptr,
              *GroupBox1 = nullptr, *GBKS6250 = nullptr, *GBDataSeparator = nullptr,
              *GBFile = nullptr, *GBStatus = nullptr, *gbHalfCycleVoltChannels = nullptr;
    QCheckBox *CBMax = nullptr, *CBAvg = nullptr, *CBMin = nullptr, *CBEvents = nullptr,
              *chkKelmarind = nullptr, *chkHalfCycVolts_Ch1 = nullptr,
              *chkHalfCycVolts_Ch2 = nullptr, *chkTimeFormat_hhmmss = nullptr,
              *chkKS6250Format = nullptr, *chkGrouping = nullptr, *CheckStatus = nullptr;
    QRadioButton *RBTabulator = nullptr, *RBComma = nullptr, *RBSemicolon = nullptr,
                 *RBSpace = nullptr, *RBOther = nullptr;
    QLineEdit *EditReplaceMissingData = nullptr, *EditOtherSeparator = nullptr,
              *EditGrouping = nullptr, *EditFilename = nullptr;
    QLabel *LabelNotAlignedDataReplaceWith = nullptr, *LabelFilename = nullptr;
    // Says so before a run when the file gets the log's waveform or inrush samples in place of
    // the rows chosen here; hidden otherwise.
    QWidget* SampleTableNotice = nullptr;
    QLabel* LabelSampleTable = nullptr;

    QString SeparatorText = QStringLiteral("\t");
    QString GroupingText;

private:
    void buildForm();
    // The width of the parameter list's columns when each holds `rows` items.
    int parameterColumnsWidth(int rows) const;
    // The whole dialog on the screen of the window it belongs to, centred on that window.
    void fitToScreen();
    void connectHandlers();
    void CheckboxEventsClick();
    void chkKelmarindClick();
    void ShowSampleTableNotice();
    void LockKelmarindSelection();
    bool kelmarindChosen() const;
    void ChkUseSpecialExportClick();
    void ChkParameterClick();
    void CheckHalfCycleChannels();
    void GroupingOff();
    void GroupingQuote();
    RunProgress runProgress(
        std::shared_ptr<const exportcore::ExportProgress> steps, const QString& status) const;
    void ThreadExportTerminated(const exportcore::ExportResult& result);
    void tell(const QString& text);
    void warn(const QString& text);
    bool recorderLog() const { return log_.view.recorder(); }

    LogFacts log_;
    bool waveformOnly_ = false;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_;
    Launcher launcher_;
    FileChooser chooseFile_;
    Messenger message_;
    Messenger warning_;
};
