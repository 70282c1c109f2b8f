/*
 * Asks what a report should hold and starts it. FormShow() fits the form to one log: it enables
 * the sections the log has records for and fills the date and hour boxes. BotonOKClick() checks
 * the logo, turns the form into ReportChoices through choices() and hands them to runReport. Until
 * that call returns, printing_ makes reject() ask for a stop instead of closing. New texts must be
 * set before FormShow(), since the harmonics lists are filled from them and later matched against
 * them.
 */
#include "print/TDlgReport.h"

#include "model/Info.h"
#include "model/KindFacts.h"
#include "model/MapaDeBits.h"
#include "model/RecordList.h"
#include "platform/ElidedLabel.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/FormatDateTime.h"
#include "print/ReportLogo.h"
#include "texts/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Lengths as fractions of a day, the unit of the log's times: 7 / 1440 and 1 / 1440.
constexpr double kSevenMinutes = 0.004861111111111111;
constexpr double kOneMinute = 0.0006944444444444445;

// The sections whose box follows the kinds of the log; which kinds fill a section is a fact of
// the kind's row.
struct PresenceRow {
    ReportSection section;
    std::uint16_t shares; // ReportShare bits
};

// Any one of a row's bits is enough, so Statistics is also offered for a log that has only
// ReportVoltsAmps kinds. EventProfiles has no row: FormShow() takes it from hasProfiles.
const PresenceRow kPresence[] = {
    { ReportSection::VoltsAmps, ReportVoltsAmps },
    { ReportSection::Statistics, ReportStatistics | ReportVoltsAmps },
    { ReportSection::Transients, ReportTransients },
    { ReportSection::Harmonics, ReportHarmonics | ReportHarmonicsPhase },
    { ReportSection::Frequency, ReportFrequency },
    { ReportSection::Flicker, ReportFlicker },
    { ReportSection::Power, ReportPower },
    { ReportSection::Energy, ReportEnergy },
    { ReportSection::Mains, ReportMains },
    { ReportSection::Unbalance, ReportUnbalance },
    { ReportSection::PowerHarm, ReportPowerHarm | ReportPowerHarmPhase },
    { ReportSection::DipsSwells, ReportDipsSwells },
    { ReportSection::Inrush, ReportInrush },
    { ReportSection::Waveform, ReportWaveforms },
};

// The order counts: the position in this list goes out as the period's stepIndex, and FormShow()
// preselects by position. N_ only marks the texts; tr() is applied when the box is filled.
const char* const kGroupIntervalItems[] = { N_("1 week"), N_("1 day"), N_("12 hours"),
    N_("6 hours"), N_("3 hours"), N_("1 hour"), N_("30 minutes"), N_("15 minutes"),
    N_("10 minutes"), N_("5 minutes"), N_("1 minute") };

// Whether the log holds records of a kind that has any of `shares`.
bool holdsAny(const qz::vector& records, std::uint16_t shares)
{
    for (int tag = 0; tag < KindTagCount; ++tag)
        if ((FactsOf(std::uint8_t(tag)).report & shares) != 0 &&
            records.CountOfKind(std::uint8_t(tag)) > 0)
            return true;
    return false;
}

QString hourText(int hour)
{
    return QObject::tr("%1 h.").arg(hour);
}

// Both ends are included, and nothing is added when from is past to. The hour is kept as item
// data, which choices() reads back in preference to the text.
void addHours(QComboBox* box, int from, int to)
{
    for (int hour = from; hour <= to; ++hour)
        box->addItem(hourText(hour), hour);
}

// Times count days, with the time of day as the fraction: 45000.75 is day 45000 at 18:00.
int dayOf(double time)
{
    return int(std::floor(time));
}

// Rounds to whole milliseconds before cutting to the hour. A noon stored as 0.4999999999 of a day
// is 43199999.99 ms, which rounds to 43200 s and gives 12 rather than 11.
int hourOf(double time)
{
    // A millisecond before the hour counts as that hour.
    const double seconds = std::round((time - std::floor(time)) * 86400000.0) / 1000.0;
    // A time within half a millisecond of midnight rounds to 86400 s, hour 24; it is held at 23
    // because dayOf() still gives the day before.
    return std::min(23, int(seconds / 3600));
}

} // namespace

TDlgReport::TDlgReport(QWidget* parent) : QDialog(parent)
{
    buildForm();
}

TDlgReport::~TDlgReport() = default;

void TDlgReport::buildForm()
{
    setWindowTitle(tr("Report Writer Assistant"));
    auto* layout = new QVBoxLayout(this);
    ReportTabs = new QTabWidget(this);
    layout->addWidget(ReportTabs);

    auto* reportTab = new QWidget;
    auto* reportLayout = new QVBoxLayout(reportTab);
    auto* settings = new QGroupBox(tr("Report Settings"));
    auto* grid = new QGridLayout(settings);
    CBSummary = new QCheckBox(tr("Print summary page"));
    // On by default and not touched by FormShow(), so the user's setting lasts from one showing to
    // the next; the logo box keeps its state the same way.
    CBSummary->setChecked(true);
    CBLogo = new QCheckBox(tr("Print logo"));
    LabelFilename = new QLabel(tr("Filename"));
    EditPathLogo = new QLineEdit;
    BotonBrowse = new QPushButton(tr("Browse"));
    grid->addWidget(CBSummary, 0, 0);
    grid->addWidget(CBLogo, 1, 0);
    grid->addWidget(LabelFilename, 1, 1);
    grid->addWidget(EditPathLogo, 1, 2);
    grid->addWidget(BotonBrowse, 1, 3);
    CBInitialDate = new QComboBox;
    CBInitialTime = new QComboBox;
    CBFinalDate = new QComboBox;
    CBFinalTime = new QComboBox;
    // Filled anew for each log: sized by what they hold now, not at their first showing.
    for (QComboBox* box : { CBInitialDate, CBInitialTime, CBFinalDate, CBFinalTime })
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The hour boxes keep one size at every showing, room for the widest hour ('X' is wider
    // than its characters) whatever hours a log holds, instead of taking the width that the
    // column they share with the logo path has at that showing.
    for (QComboBox* box : { CBInitialTime, CBFinalTime }) {
        box->setMinimumContentsLength(int(hourText(23).size()));
        box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());
    }
    grid->addWidget(new QLabel(tr("Initial date/time")), 2, 0);
    grid->addWidget(CBInitialDate, 2, 1);
    grid->addWidget(CBInitialTime, 2, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Final date/time")), 3, 0);
    grid->addWidget(CBFinalDate, 3, 1);
    grid->addWidget(CBFinalTime, 3, 2, Qt::AlignLeft);
    ComboVA = new QComboBox;
    for (const char* item : kGroupIntervalItems)
        ComboVA->addItem(tr(item));
    CBForceLimit = new QCheckBox(tr("Force exact day/hour limit"));
    grid->addWidget(new QLabel(tr("Group Interval")), 4, 0);
    grid->addWidget(ComboVA, 4, 1);
    grid->addWidget(CBForceLimit, 4, 2);
    reportLayout->addWidget(settings);

    auto* parameters = new QGroupBox(tr("Parameters"));
    auto* parametersLayout = new QHBoxLayout(parameters);
    auto* series = new QGroupBox(tr("Series"));
    auto* seriesLayout = new QGridLayout(series);
    auto* others = new QGroupBox(tr("Others"));
    auto* othersLayout = new QVBoxLayout(others);
    auto box = [](const QString& caption) { return new QCheckBox(caption); };
    // A doubled ampersand shows as one; a single one would mark a shortcut letter.
    CBVoltsAmps = box(tr("Voltage && Amps"));
    CBHarmonics = box(tr("Harmonics"));
    ComboHarm = new QComboBox;
    CBFreqUnb = box(tr("Frequency && Unbalance (%)"));
    CBUnbalance = box(tr("Unbalance (V/A)"));
    CBPower = box(tr("Power"));
    CBFlicker = box(tr("Flicker"));
    CBEnergy = box(tr("Energy"));
    CBMains = box(tr("Mains Signaling"));
    CBPowerHarm = box(tr("Power Harmonics"));
    ComboPowerHarm = new QComboBox;
    for (QComboBox* combo : { ComboHarm, ComboPowerHarm })
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The order of this list gives the rows: Harmonics lands in row 1 and Power Harmonics in row
    // 8, where their display boxes are put below. Moving a check box here means changing those
    // numbers.
    int row = 0;
    for (QWidget* w : { static_cast<QWidget*>(CBVoltsAmps), static_cast<QWidget*>(CBHarmonics),
             static_cast<QWidget*>(CBFreqUnb), static_cast<QWidget*>(CBUnbalance),
             static_cast<QWidget*>(CBPower), static_cast<QWidget*>(CBFlicker),
             static_cast<QWidget*>(CBEnergy), static_cast<QWidget*>(CBMains),
             static_cast<QWidget*>(CBPowerHarm) })
        seriesLayout->addWidget(w, row++, 0);
    seriesLayout->addWidget(ComboHarm, 1, 1);
    seriesLayout->addWidget(ComboPowerHarm, 8, 1);
    CBDipsSwells = box(tr("Dips && Swells"));
    CBStatistics = box(tr("Statistics"));
    CBTransients = box(tr("Transients"));
    CBEventProf = box(tr("Event Profiles"));
    CBWaveforms = box(tr("Waveforms"));
    CBInrushCurrent = box(tr("Inrush Current"));
    for (QCheckBox* b :
        { CBDipsSwells, CBStatistics, CBTransients, CBEventProf, CBWaveforms, CBInrushCurrent })
        othersLayout->addWidget(b);
    parametersLayout->addWidget(series);
    parametersLayout->addWidget(others);
    reportLayout->addWidget(parameters);
    ReportTabs->addTab(reportTab, tr("Print Report"));

    auto* enTab = new QWidget;
    auto* enLayout = new QVBoxLayout(enTab);
    auto* enGroup = new QGroupBox(tr("EN50160 Report"));
    auto* enGroupLayout = new QVBoxLayout(enGroup);
    RBOpenReport = new QRadioButton(tr("Open Report"));
    RBOpenReport->setChecked(true);
    RBSaveReport = new QRadioButton(tr("Save Report to .RTF file"));
    enGroupLayout->addWidget(RBOpenReport);
    enGroupLayout->addWidget(RBSaveReport);
    enLayout->addWidget(enGroup);
    enLayout->addStretch();
    // Second tab, index 1, which BotonOKClick() tests to tell the two reports apart.
    ReportTabs->addTab(enTab, tr("EN50160 Report"));

    auto* buttons = new QHBoxLayout;
    // The status changes while a report prints; it must never push Cancel from under the
    // user's pointer.
    lblStatus = new platform::ElidedLabel;
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    BotonOK = new QPushButton(tr("OK"));
    BotonCancel = new QPushButton(tr("Cancel"));
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(BotonOK);
    buttons->addWidget(BotonCancel);
    // Its room is kept while it is hidden, so that showing it moves no button.
    lblOthersWait = new QLabel(texts_.othersWait);
    lblOthersWait->setWordWrap(true);
    QSizePolicy keepRoom = lblOthersWait->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblOthersWait->setSizePolicy(keepRoom);
    lblOthersWait->hide();
    layout->addWidget(lblOthersWait);
    layout->addLayout(buttons);

    // Called once by hand: no toggled signal comes for the state the box starts in.
    CBLogoClick();
    connect(CBLogo, &QCheckBox::toggled, this, [this] { CBLogoClick(); });
    // toggled also fires when code changes the box, but only on a real change, so FormShow() sets
    // the dependent boxes itself as well.
    connect(CBHarmonics, &QCheckBox::toggled, ComboHarm, &QWidget::setEnabled);
    connect(CBPowerHarm, &QCheckBox::toggled, ComboPowerHarm, &QWidget::setEnabled);
    connect(CBVoltsAmps, &QCheckBox::toggled, this, [this](bool on) {
        ComboVA->setEnabled(on);
        CBForceLimit->setEnabled(on);
    });
    // activated comes only from a choice by the user, so FormShow() can clear and fill these boxes
    // without the handlers running half way; it calls CBFinalDateChange() itself when the dates
    // are set.
    connect(CBInitialDate, &QComboBox::activated, this, [this] { CBInitialDateChange(); });
    connect(CBFinalDate, &QComboBox::activated, this, [this] { CBFinalDateChange(); });
    connect(BotonBrowse, &QPushButton::clicked, this, [this] { BotonBrowseClick(); });
    connect(BotonOK, &QPushButton::clicked, this, [this] { BotonOKClick(); });
    // reject is virtual, so the click reaches the override in this class, as Escape does.
    connect(BotonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Null only for Count or a value outside the enum. The switch has no default, so a compiler can
// warn when a section is added without a box.
QCheckBox* TDlgReport::sectionBox(ReportSection section) const
{
    switch (section) {
    case ReportSection::VoltsAmps:
        return CBVoltsAmps;
    case ReportSection::Harmonics:
        return CBHarmonics;
    case ReportSection::Frequency:
        return CBFreqUnb;
    case ReportSection::Unbalance:
        return CBUnbalance;
    case ReportSection::Flicker:
        return CBFlicker;
    case ReportSection::Power:
        return CBPower;
    case ReportSection::Energy:
        return CBEnergy;
    case ReportSection::Mains:
        return CBMains;
    case ReportSection::PowerHarm:
        return CBPowerHarm;
    case ReportSection::Waveform:
        return CBWaveforms;
    case ReportSection::DipsSwells:
        return CBDipsSwells;
    case ReportSection::Statistics:
        return CBStatistics;
    case ReportSection::Transients:
        return CBTransients;
    case ReportSection::EventProfiles:
        return CBEventProf;
    case ReportSection::Inrush:
        return CBInrushCurrent;
    case ReportSection::Count:
        break;
    }
    return nullptr;
}

void TDlgReport::fillHarmonicsCombo(
    QComboBox* combo, std::uint16_t histogramShare, std::uint16_t phaseShare)
{
    // The list depends on the log: histogram and time evolution come together, phase angle needs
    // its own kinds, and with neither the list stays empty and displayOf() gives AsPage.
    combo->clear();
    if (holdsAny(*log_.records, histogramShare)) {
        combo->addItem(texts_.histogram);
        combo->addItem(texts_.timeEvolution);
    }
    if (holdsAny(*log_.records, phaseShare))
        combo->addItem(texts_.phaseAngle);
    combo->setCurrentIndex(0);
}

void TDlgReport::FormShow(const ReportDialogLog& log)
{
    // Static because log_ keeps a pointer to it after this call returns; it spares the code below
    // a null test.
    static const qz::vector kNoRecords;
    log_ = log;
    if (!log_.records)
        log_.records = &kNoRecords;
    const qz::vector& records = *log_.records;
    // What the last run said is no news at this showing.
    setStatus(QString());

    // Sections without data cannot be chosen.
    for (int s = 0; s < int(ReportSection::Count); ++s)
        if (QCheckBox* b = sectionBox(ReportSection(s))) {
            // Everything is cleared first, so nothing chosen for an earlier log stays set; the
            // table and hasProfiles then turn on what this log can fill.
            b->setChecked(false);
            b->setEnabled(false);
        }
    auto present = [&](QCheckBox* b, bool on) {
        b->setChecked(on);
        b->setEnabled(on);
    };
    for (const PresenceRow& row : kPresence)
        present(sectionBox(row.section), holdsAny(records, row.shares));
    present(CBEventProf, log_.hasProfiles);
    // Set directly, since toggled does not come when a box keeps its state: a first log without
    // voltage records would otherwise leave these two enabled.
    ComboVA->setEnabled(CBVoltsAmps->isChecked());
    CBForceLimit->setEnabled(CBVoltsAmps->isChecked());
    ComboHarm->setEnabled(CBHarmonics->isChecked());
    if (CBHarmonics->isChecked())
        fillHarmonicsCombo(ComboHarm, ReportHarmonics, ReportHarmonicsPhase);
    ComboPowerHarm->setEnabled(CBPowerHarm->isChecked());
    if (CBPowerHarm->isChecked())
        fillHarmonicsCombo(ComboPowerHarm, ReportPowerHarm, ReportPowerHarmPhase);

    const double interval = log_.recordingInterval;
    // Preselects by the log's recording interval: 10 minutes gives 1 week, 5 minutes 1 day and 30
    // seconds 12 hours.
    ComboVA->setCurrentIndex(interval > kSevenMinutes ? 0 : interval > kOneMinute ? 1 : 2);

    for (QComboBox* b : { CBInitialDate, CBInitialTime, CBFinalDate, CBFinalTime })
        b->clear();
    // The four boxes stay empty for an empty log, and OK on the first tab then closes the dialog
    // without printing.
    if (records.IsEmpty())
        return;
    double first = 0, last = 0;
    if (datedRange(first, last)) {
        const platform::DateTimeTexts& dateTexts = platform::systemRegionalFormats().dateTime;
        auto addDate = [&](int day) {
            const QString text =
                QString::fromStdString(platform::formatDateTime(day, "ddddd", dateTexts));
            CBInitialDate->addItem(text, day);
            CBFinalDate->addItem(text, day);
        };
        // A log from day 45000 at 10:00 to day 45002 at 15:00 lists three dates in both boxes,
        // initial hours 10 to 23 and, once CBFinalDateChange() has run, final hours 0 to 15.
        addDate(dayOf(first));
        if (dayOf(last) > dayOf(first)) {
            for (int j = 1; j <= dayOf(last) - dayOf(first); ++j)
                addDate(dayOf(first) + j);
            addHours(CBInitialTime, hourOf(first), 23);
        } else {
            addHours(CBInitialTime, hourOf(first), hourOf(last));
            addHours(CBFinalTime, hourOf(first), hourOf(last));
        }
        CBInitialDate->setCurrentIndex(0);
        CBInitialTime->setCurrentIndex(0);
        CBFinalDate->setCurrentIndex(CBFinalDate->count() - 1);
        CBFinalTime->setCurrentIndex(CBFinalTime->count() - 1);
        // Must follow the date selections above, since it reads both dates to work out the hours.
        CBFinalDateChange();
    }
    // The date boxes now hold this log's dates: never narrower than these, even where an
    // earlier showing sized the dialog for shorter ones.
    for (QComboBox* b : { CBInitialDate, CBFinalDate })
        b->setMinimumWidth(b->sizeHint().width());
    ReportTabs->setCurrentIndex(0);
    BotonOK->setEnabled(true);
}

// Takes the times of the first and last records in list order, passing over MapaDeBits and Info
// records at both ends. first and last are written only when it returns true; a single record of
// another kind gives the same time for both.
bool TDlgReport::datedRange(double& first, double& last) const
{
    const qz::vector& records = *log_.records;
    auto dated = [](const Base* r) {
        return r->kindTag != MapaDeBits::KindTag && r->kindTag != Info::KindTag;
    };
    std::uint32_t i = 0;
    while (i < records.Count() && !dated(records.Get(i)))
        ++i;
    if (i == records.Count())
        return false;
    // Count() is unsigned, but it is at least 1 here, since an empty list has returned above. The
    // search stops at i at the latest, which is known to be dated.
    std::uint32_t j = records.Count() - 1;
    while (j > i && !dated(records.Get(j)))
        --j;
    first = records.Get(i)->time;
    last = records.Get(j)->time;
    return true;
}

// Lists the hours by the picked day: from the first record's hour on the log's first day, all 24
// on a later day before the final date, otherwise 0 to the last record's hour. The earliest hour
// listed is selected.
void TDlgReport::CBInitialDateChange()
{
    double first = 0, last = 0;
    if (!datedRange(first, last))
        return;
    const int d0 = CBInitialDate->currentData().toInt();
    const int d1 = CBFinalDate->currentData().toInt();
    CBInitialTime->clear();
    if (d0 <= dayOf(first))
        addHours(CBInitialTime, hourOf(first), 23);
    else if (d0 < d1)
        addHours(CBInitialTime, 0, 23);
    else
        addHours(CBInitialTime, 0, hourOf(last));
    CBInitialTime->setCurrentIndex(0);
}

// The counterpart for the end. With a log ending on day 45002 at 15:00 and an initial date no
// later than the one picked, 45001 lists 0 to 23 and 45002 lists 0 to 15. The latest hour is
// selected, and the initial hours are left alone.
void TDlgReport::CBFinalDateChange()
{
    double first = 0, last = 0;
    if (!datedRange(first, last))
        return;
    const int d0 = CBInitialDate->currentData().toInt();
    const int d1 = CBFinalDate->currentData().toInt();
    CBFinalTime->clear();
    if (d0 <= d1 && d1 < dayOf(last))
        addHours(CBFinalTime, 0, 23);
    else
        addHours(CBFinalTime, 0, hourOf(last));
    CBFinalTime->setCurrentIndex(CBFinalTime->count() - 1);
}

void TDlgReport::CBLogoClick()
{
    const bool on = CBLogo->isChecked();
    LabelFilename->setEnabled(on);
    EditPathLogo->setEnabled(on);
    BotonBrowse->setEnabled(on);
}

void TDlgReport::BotonBrowseClick()
{
    const QString key = QStringLiteral("ReportLogo");
    // Both folder hooks are optional: without them the file dialog is given no folder and the
    // chosen one is not passed on.
    const QString folder = loadLastFolder ? loadLastFolder(key) : QString();
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), folder,
        tr("All types (*.bmp *.jpeg *.jpg *.gif *.BMP *.JPEG *.JPG *.GIF);;Bitmaps (*.bmp *.BMP);;"
           "JPEG Image File (*.jpeg *.jpg *.JPEG *.JPG);;GIF Image (*.gif *.GIF)"));
    if (chosen.isEmpty())
        return;
    if (saveLastFolder)
        saveLastFolder(key, QFileInfo(chosen).absolutePath());
    EditPathLogo->setText(chosen);
}

ReportChoices TDlgReport::choices() const
{
    ReportChoices c;
    c.summary = CBSummary->isChecked();
    for (int s = 0; s < int(ReportSection::Count); ++s)
        if (QCheckBox* b = sectionBox(ReportSection(s)))
            c[ReportSection(s)] = b->isChecked();
    c.period.initialDate = CBInitialDate->currentData().toInt();
    // addHours() gives its items data; for an item without it the hour is read from the text.
    c.period.initialHour = CBInitialTime->currentData().isValid()
        ? CBInitialTime->currentData().toInt()
        : hourOfItem(CBInitialTime->currentText().toStdString());
    c.period.finalDate = CBFinalDate->currentData().toInt();
    c.period.finalHour = CBFinalTime->currentData().isValid()
        ? CBFinalTime->currentData().toInt()
        : hourOfItem(CBFinalTime->currentText().toStdString());
    c.period.stepIndex = ComboVA->currentIndex();
    c.period.forceLimit = CBForceLimit->isChecked();
    c.harmonics = displayOf(harmonicsDisplay());
    c.powerHarmonics = displayOf(powerHarmonicsDisplay());
    return c;
}

// Maps the item's text back to a display by comparing it with the texts the list was filled from,
// so the three must differ and must not be replaced once a list is filled.
HarmonicsDisplay TDlgReport::displayOf(const QString& item) const
{
    if (item == texts_.histogram)
        return HarmonicsDisplay::Histogram;
    if (item == texts_.timeEvolution)
        return HarmonicsDisplay::TimeEvolution;
    if (item == texts_.phaseAngle)
        return HarmonicsDisplay::PhaseAngle;
    return HarmonicsDisplay::AsPage; // an empty list: the log offers no choice
}

QString TDlgReport::harmonicsDisplay() const
{
    return ComboHarm->currentText();
}

QString TDlgReport::powerHarmonicsDisplay() const
{
    return ComboPowerHarm->currentText();
}

void TDlgReport::setTexts(const ReportDialogTexts& texts)
{
    // The waiting line got its text in buildForm(), so it is set again here; status and warning
    // texts are read from texts_ when needed.
    texts_ = texts;
    lblOthersWait->setText(texts_.othersWait);
}

void TDlgReport::setStatus(const QString& text)
{
    lblStatus->setText(text);
}

// Only a printed report, or nothing to run, closes the dialog; a bad logo, an empty choice, a
// cancel and a failure keep it open with its choices for another try.
void TDlgReport::BotonOKClick()
{
    // The EN50160 tab has its own run and leaves the dialog open; none of the checks below apply
    // to it.
    if (ReportTabs->currentIndex() == 1) {
        if (runEn50160)
            runEn50160(RBSaveReport->isChecked(), *this);
        return;
    }
    if (!log_.records || log_.records->IsEmpty() || CBInitialDate->count() == 0) {
        accept();
        return;
    }
    // The logo is checked once, before any document begins.
    ReportLogo logo;
    if (CBLogo->isChecked()) {
        logo = ReportLogo::load(EditPathLogo->text());
        const QString problem = logo.problem == ReportLogo::CannotOpen ? texts_.noLogoImage
            : logo.problem == ReportLogo::InvalidExtension             ? texts_.invalidFileExtension
            : logo.problem == ReportLogo::InvalidSize                  ? texts_.invalidLogoSize
                                                                       : QString();
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), problem);
            return;
        }
    }
    const ReportChoices chosen = choices();
    if (!chosen.summary &&
        std::none_of(chosen.sections.begin(), chosen.sections.end(), [](bool on) { return on; })) {
        // A report of nothing would be one blank framed page.
        setStatus(texts_.nothingChosen);
        return;
    }
    setStatus(QString());
    if (!runReport) {
        accept();
        return;
    }
    // Set before the run and taken back after it: OK cannot start a second report inside the
    // first, and printing_ turns reject() into a request to stop.
    BotonOK->setEnabled(false);
    printing_ = true;
    // A stop asked for in an earlier run must not end this one.
    cancelRequested_ = false;
    lblOthersWait->show();
    // logo lives on this function's stack, so the pointer is good only until BotonOKClick()
    // returns.
    const ReportOutcome outcome =
        runReport(chosen, CBLogo->isChecked() ? &logo.image : nullptr, *this);
    lblOthersWait->hide();
    printing_ = false;
    BotonOK->setEnabled(true);
    switch (outcome.kind) {
    case ReportOutcome::Printed:
        accept();
        break;
    case ReportOutcome::NotStarted:
        break; // the print dialog was cancelled: the choices stay for another try
    case ReportOutcome::Cancelled:
        setStatus(texts_.cancelled);
        break;
    case ReportOutcome::Failed:
        // The status line may cut a long path; the box says it whole, as a failed save does.
        setStatus(outcome.text);
        QMessageBox::warning(this, windowTitle(), outcome.text);
        break;
    }
}

void TDlgReport::reject()
{
    // While a report prints, Cancel, Escape and the close button stop it; the dialog stays
    // until the document is dropped.
    if (printing_) {
        // Only noted here; the dialog closes or stays once runReport returns and BotonOKClick()
        // handles the outcome.
        cancelRequested_ = true;
        setStatus(texts_.cancelling);
        return;
    }
    QDialog::reject();
}

} // namespace print
