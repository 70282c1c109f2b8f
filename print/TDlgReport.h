#pragma once
// The report dialog: what a printed report of the active log holds and which period it
// covers, or how an EN50160 report is delivered. It adapts its choices to the log at every
// showing; OK hands the choices to the printing side the program installs.
#include "print/ReportPrinter.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace print {

struct ReportDialogTexts {
    QString histogram = QStringLiteral("Histogram");
    QString timeEvolution = QStringLiteral("Time Evolution");
    QString phaseAngle = QStringLiteral("Phase Angle");
    QString noLogoImage = QStringLiteral("Please select a logo image.");
    QString invalidFileExtension = QStringLiteral("Invalid file extension");
    QString invalidLogoSize = QStringLiteral("Invalid logo size. Maximum dimension: 800px * 480px");
    QString nothingChosen = QStringLiteral("Nothing to print: choose the summary or a section.");
    QString cancelling = QStringLiteral("Cancelling...");
    QString cancelled = QStringLiteral("The report was cancelled; nothing was printed.");
    QString othersWait = QStringLiteral("The other windows wait until the report is printed: "
                                        "it is drawn from this log's window. Cancel stops it.");
};

// What became of a report run. A text alone is a failure, or a printed report when empty.
struct ReportOutcome {
    enum Kind { Printed, NotStarted, Cancelled, Failed };
    Kind kind = Printed;
    QString text;

    ReportOutcome(Kind k = Printed, QString t = {}) : kind(k), text(std::move(t)) { }
    ReportOutcome(const QString& failure) // NOLINT: a plain text answers as before
        : kind(failure.isEmpty() ? Printed : Failed), text(failure)
    {
    }
};

// The log as the dialog reads it at showing.
struct ReportDialogLog {
    const qz::vector* records = nullptr;
    double recordingInterval = 0; // day-based
    bool hasProfiles = false;
};

class TDlgReport : public QDialog {
    Q_OBJECT
public:
    explicit TDlgReport(QWidget* parent = nullptr);
    ~TDlgReport() override;

    void setTexts(const ReportDialogTexts& texts);
    // Remembered folders ("ReportLogo"); none: the dialog starts where the file dialog does.
    std::function<QString(const QString& key)> loadLastFolder;
    std::function<void(const QString& key, const QString& folder)> saveLastFolder;
    // Runs the report with the checked logo. Installed by the program (print dialog, printer,
    // log window); the dialog stays modal meanwhile, and its Cancel asks the run to stop.
    std::function<ReportOutcome(
        const ReportChoices& choices, const QImage* logo, TDlgReport& dialog)>
        runReport;
    // OK on the EN50160 tab; `save`: the "Save Report" choice.
    std::function<void(bool save, TDlgReport& dialog)> runEn50160;

    // Sets the choices for the log, as at every showing.
    void FormShow(const ReportDialogLog& log);
    void CBInitialDateChange();
    void CBFinalDateChange();
    void CBLogoClick();
    void BotonOKClick();
    void BotonBrowseClick();

    // The choices as they stand.
    ReportChoices choices() const;
    // The harmonics display chosen (its item text) for the Harmonics and Power Harmonics
    // sections.
    QString harmonicsDisplay() const;
    QString powerHarmonicsDisplay() const;
    void setStatus(const QString& text);
    // Cancel was pressed while the report prints.
    bool cancelRequested() const { return cancelRequested_; }
    bool printing() const { return printing_; }
    void reject() override;

    QTabWidget* ReportTabs = nullptr;
    QCheckBox* CBSummary = nullptr;
    QCheckBox* CBLogo = nullptr;
    QLabel* LabelFilename = nullptr;
    QLineEdit* EditPathLogo = nullptr;
    QPushButton* BotonBrowse = nullptr;
    QComboBox* CBInitialDate = nullptr;
    QComboBox* CBInitialTime = nullptr;
    QComboBox* CBFinalDate = nullptr;
    QComboBox* CBFinalTime = nullptr;
    QComboBox* ComboVA = nullptr;
    QCheckBox* CBForceLimit = nullptr;
    QCheckBox* CBVoltsAmps = nullptr;
    QCheckBox* CBHarmonics = nullptr;
    QComboBox* ComboHarm = nullptr;
    QCheckBox* CBFreqUnb = nullptr;
    QCheckBox* CBUnbalance = nullptr;
    QCheckBox* CBPower = nullptr;
    QCheckBox* CBFlicker = nullptr;
    QCheckBox* CBEnergy = nullptr;
    QCheckBox* CBMains = nullptr;
    QCheckBox* CBPowerHarm = nullptr;
    QComboBox* ComboPowerHarm = nullptr;
    QCheckBox* CBDipsSwells = nullptr;
    QCheckBox* CBStatistics = nullptr;
    QCheckBox* CBTransients = nullptr;
    QCheckBox* CBEventProf = nullptr;
    QCheckBox* CBWaveforms = nullptr;
    QCheckBox* CBInrushCurrent = nullptr;
    QRadioButton* RBOpenReport = nullptr;
    QRadioButton* RBSaveReport = nullptr;
    QPushButton* BotonOK = nullptr;
    QPushButton* BotonCancel = nullptr;
    QLabel* lblStatus = nullptr;
    // Shown while a report prints: the dialog keeps every other window waiting meanwhile.
    QLabel* lblOthersWait = nullptr;

private:
    void buildForm();
    QCheckBox* sectionBox(ReportSection section) const;
    HarmonicsDisplay displayOf(const QString& item) const;
    // Histogram and time evolution for the kinds of `histogramShare`, phase angle for those of
    // `phaseShare` (ReportShare bits).
    void fillHarmonicsCombo(
        QComboBox* combo, std::uint16_t histogramShare, std::uint16_t phaseShare);
    // The first and last record that is neither a stored screen nor an identification.
    bool datedRange(double& first, double& last) const;

    ReportDialogTexts texts_;
    ReportDialogLog log_;
    bool printing_ = false;
    bool cancelRequested_ = false;
};

} // namespace print
