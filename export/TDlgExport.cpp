/*
 * Runs the export assistant: it gathers the parameters, series, separators and file name, and
 * starts the text or the Kelmarind export. The constructor builds the form once, and FormShow must
 * fit it to a log before a showing. Signal handlers keep dependent controls in step, also when
 * code changes a box. BotonBrowseClick asks for a file and goes on to BotonOKClick, which checks
 * the choices, stores them and gives launcher_ copies of all it needs. ThreadExportTerminated
 * reports and closes; running_ and cancel_ link a run with the Cancel button.
 */
#include "export/TDlgExport.h"

#include "export/core/ExportSampleTables.h"
#include "export/core/KelmarindExport.h"
#include "logfile/SaveFailureText.h"

#include "platform/SettingsStore.h"
#include "platform/SystemRegionalFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace exportcore;

#include <libintl.h>

// Leaves the text as it is and only marks it for the tool that collects translatable strings; the
// lookup happens in formText. A text passed without the mark may be missing from the catalogue.
#define N_(text) text

namespace {

// The form's texts through the program's catalogue.
QString formText(const char* english)
{
    // Without a translation dgettext gives back the English text. An empty text must not be
    // passed, because gettext answers it with the catalogue's header; ThreadExportTerminated tests
    // for that first.
    return QString::fromUtf8(dgettext("lumarix", english));
}

// A list item's text is its box's (translated) caption; the item keeps its box as data.
QString caption(Param p)
{
    // The temporary string supplies the terminating null and lives until formText has returned.
    return formText(std::string(ParamCaption(p)).c_str());
}

// A name the edit already holds, without the extension a text export gave it, so that the
// proposal does not carry two.
QString withoutExportExtension(QString name)
{
    // Case does not matter and one ending is removed: "run.CSV" becomes "run", while "run.v2" is
    // returned unchanged.
    for (const QLatin1String extension : { QLatin1String(".txt"), QLatin1String(".csv") })
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return name.chopped(extension.size());
    return name;
}

// Relies on the number that FormShow stores under Qt::UserRole for each item, so it works whatever
// the translated caption is.
Param paramOf(const QListWidgetItem* item)
{
    return Param(item->data(Qt::UserRole).toInt());
}

// Returns null when the list does not offer the parameter for the current log, so callers test the
// result.
QListWidgetItem* itemOf(QListWidget* list, Param p)
{
    for (int i = 0; i < list->count(); ++i)
        if (paramOf(list->item(i)) == p)
            return list->item(i);
    return nullptr;
}

// The list's least size, whatever it holds.
constexpr int kParameterListWidth = 560;
constexpr int kParameterListHeight = 300;

} // namespace

TDlgExport::TDlgExport(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(formText(N_("Export Assistant")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The handlers are connected after the form is built, so the ticks set while building do not
    // run them.
    buildForm();
    connectHandlers();
    // The default launcher does the work on the spot and calls finished before it returns.
    // BotonOKClick must therefore have set its run state before it calls the launcher.
    launcher_ = [](auto work, auto finished, const RunProgress&) { finished(work()); };
    // An empty result means that the user closed the file dialog without a choice;
    // BotonBrowseClick then starts nothing.
    chooseFile_ = [this](const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), name, filter);
    };
    message_ = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    warning_ = [this](const QString& text) { QMessageBox::warning(this, QString(), text); };
}

// A worker may outlive the dialog. It holds its own share of the flag, so it still sees the
// request to stop, and its end finds no dialog to report to.
TDlgExport::~TDlgExport()
{
    if (cancel_)
        cancel_->store(true);
}

// Widgets belong to their Qt parents and need no delete here. The grid has the list on the left
// and the option groups on the right over rows 0 to 3, the notice across row 4, and file name and
// buttons in row 5.
void TDlgExport::buildForm()
{
    auto* top = new QGridLayout(this);
    GBParameters = new QGroupBox(formText(N_("Parameters")), this);
    auto* params = new QVBoxLayout(GBParameters);
    CLBParams = new QListWidget(GBParameters);
    // Top to bottom with wrapping makes the items run in columns as high as the list.
    // parameterColumnsWidth and fitToScreen reckon with just this arrangement.
    CLBParams->setFlow(QListView::TopToBottom);
    CLBParams->setWrapping(true);
    CLBParams->setResizeMode(QListView::Adjust);
    CLBParams->setMinimumSize(kParameterListWidth, kParameterListHeight);
    params->addWidget(CLBParams);
    auto* allNone = new QHBoxLayout;
    BotonAll = new QPushButton(formText(N_("All")), GBParameters);
    BotonNone = new QPushButton(formText(N_("None")), GBParameters);
    allNone->addWidget(BotonAll);
    allNone->addWidget(BotonNone);
    allNone->addStretch();
    params->addLayout(allNone);
    top->addWidget(GBParameters, 0, 0, 4, 1);

    auto* side = new QVBoxLayout;
    GBSeries = new QGroupBox(formText(N_("Series")), this);
    auto* series = new QHBoxLayout(GBSeries);
    CBMax = new QCheckBox(formText(N_("Max")), GBSeries);
    CBAvg = new QCheckBox(formText(N_("Avg")), GBSeries);
    CBMin = new QCheckBox(formText(N_("Min")), GBSeries);
    series->addWidget(CBMax);
    series->addWidget(CBAvg);
    series->addWidget(CBMin);
    side->addWidget(GBSeries);

    GBEvents = new QGroupBox(formText(N_("Events")), this);
    CBEvents = new QCheckBox(formText(N_("Only Events")), GBEvents);
    (new QVBoxLayout(GBEvents))->addWidget(CBEvents);
    side->addWidget(GBEvents);

    GroupBox1 = new QGroupBox(formText(N_("Kelmarind")), this);
    chkKelmarind = new QCheckBox(formText(N_("Export as Kelmarind format")), GroupBox1);
    (new QVBoxLayout(GroupBox1))->addWidget(chkKelmarind);
    side->addWidget(GroupBox1);

    GBKS6250 = new QGroupBox(formText(N_("KS 6250")), this);
    auto* ks = new QVBoxLayout(GBKS6250);
    gbHalfCycleVoltChannels = new QGroupBox(formText(N_("Half Cycle Voltage channels")), GBKS6250);
    auto* channels = new QHBoxLayout(gbHalfCycleVoltChannels);
    chkHalfCycVolts_Ch1 = new QCheckBox(formText(N_("L - N")), gbHalfCycleVoltChannels);
    chkHalfCycVolts_Ch2 = new QCheckBox(formText(N_("N - G")), gbHalfCycleVoltChannels);
    chkHalfCycVolts_Ch1->setChecked(true);
    chkHalfCycVolts_Ch2->setChecked(true);
    channels->addWidget(chkHalfCycVolts_Ch1);
    channels->addWidget(chkHalfCycVolts_Ch2);
    ks->addWidget(gbHalfCycleVoltChannels);
    chkTimeFormat_hhmmss = new QCheckBox(formText(N_("Use hh:mm:ss time format")), GBKS6250);
    chkKS6250Format = new QCheckBox(formText(N_("Use special export")), GBKS6250);
    ks->addWidget(chkTimeFormat_hhmmss);
    ks->addWidget(chkKS6250Format);
    auto* replace = new QHBoxLayout;
    LabelNotAlignedDataReplaceWith =
        new QLabel(formText(N_("Not aligned data replace with")), GBKS6250);
    EditReplaceMissingData = new QLineEdit(tr("N/A"), GBKS6250);
    // Stays locked until the special export is ticked; ChkUseSpecialExportClick switches it.
    EditReplaceMissingData->setEnabled(false);
    // The edit under its label: side by side, the long translations widened the dialog past
    // the main window.
    ks->addWidget(LabelNotAlignedDataReplaceWith);
    replace->addWidget(EditReplaceMissingData);
    replace->addStretch();
    ks->addLayout(replace);
    // Only recorder logs use this group; FormShow decides whether it is seen.
    GBKS6250->hide();
    side->addWidget(GBKS6250);

    GBDataSeparator = new QGroupBox(formText(N_("Data separator")), this);
    auto* sep = new QGridLayout(GBDataSeparator);
    RBTabulator = new QRadioButton(formText(N_("Tabulator")), GBDataSeparator);
    RBComma = new QRadioButton(formText(N_("Comma")), GBDataSeparator);
    RBSemicolon = new QRadioButton(formText(N_("Semicolon")), GBDataSeparator);
    RBSpace = new QRadioButton(formText(N_("Space")), GBDataSeparator);
    RBOther = new QRadioButton(formText(N_("Other")), GBDataSeparator);
    RBTabulator->setChecked(true);
    EditOtherSeparator = new QLineEdit(GBDataSeparator);
    EditOtherSeparator->setMaximumWidth(60);
    chkGrouping = new QCheckBox(formText(N_("Group char")), GBDataSeparator);
    EditGrouping = new QLineEdit(GBDataSeparator);
    EditGrouping->setMaximumWidth(60);
    sep->addWidget(RBTabulator, 0, 0);
    sep->addWidget(RBComma, 1, 0);
    sep->addWidget(RBSemicolon, 2, 0);
    sep->addWidget(RBSpace, 0, 1);
    sep->addWidget(RBOther, 1, 1);
    sep->addWidget(EditOtherSeparator, 1, 2);
    // A row of its own: beside the separators the group's long translations widened the dialog
    // past the main window.
    auto* grouping = new QHBoxLayout;
    grouping->addWidget(chkGrouping);
    grouping->addWidget(EditGrouping);
    grouping->addStretch();
    sep->addLayout(grouping, 3, 0, 1, 3);
    side->addWidget(GBDataSeparator);

    GBStatus = new QGroupBox(formText(N_("Status")), this);
    CheckStatus = new QCheckBox(formText(N_("Include measurement status")), GBStatus);
    (new QVBoxLayout(GBStatus))->addWidget(CheckStatus);
    side->addWidget(GBStatus);
    side->addStretch();
    top->addLayout(side, 0, 1, 4, 1);

    SampleTableNotice = new QWidget(this);
    auto* notice = new QHBoxLayout(SampleTableNotice);
    notice->setContentsMargins(0, 0, 0, 0);
    auto* sign = new QLabel(SampleTableNotice);
    const int signSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    sign->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                        .pixmap(signSize, signSize));
    sign->setAlignment(Qt::AlignTop);
    LabelSampleTable = new QLabel(SampleTableNotice);
    LabelSampleTable->setWordWrap(true);
    // It wraps within the width the groups give the dialog rather than widening it.
    LabelSampleTable->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notice->addWidget(sign);
    notice->addWidget(LabelSampleTable, 1);
    SampleTableNotice->hide();
    top->addWidget(SampleTableNotice, 4, 0, 1, 2);

    GBFile = new QGroupBox(formText(N_("File")), this);
    auto* file = new QHBoxLayout(GBFile);
    LabelFilename = new QLabel(formText(N_("Filename")), GBFile);
    EditFilename = new QLineEdit(GBFile);
    file->addWidget(LabelFilename);
    file->addWidget(EditFilename);
    top->addWidget(GBFile, 5, 0);
    auto* buttons = new QHBoxLayout;
    BotonBrowse = new QPushButton(formText(N_("Save As")), this);
    BotonCancel = new QPushButton(formText(N_("Cancel")), this);
    buttons->addWidget(BotonBrowse);
    buttons->addWidget(BotonCancel);
    top->addLayout(buttons, 5, 1);
}

// The toggled signals fire for changes made by code as well as by the user, so FormShow and
// LoadExportSettings run these handlers too. They do not fire when the state stays the same, which
// is why some callers repeat a handler's work.
void TDlgExport::connectHandlers()
{
    connect(BotonAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < CLBParams->count(); ++i)
            CLBParams->item(i)->setCheckState(Qt::Checked);
        // Called even though each changed item has already signalled: with every item ticked
        // beforehand no signal comes, and the half cycle boxes must still follow.
        ChkParameterClick();
    });
    connect(BotonNone, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < CLBParams->count(); ++i)
            CLBParams->item(i)->setCheckState(Qt::Unchecked);
        ChkParameterClick();
    });
    connect(CBEvents, &QCheckBox::toggled, this, &TDlgExport::CheckboxEventsClick);
    connect(chkKelmarind, &QCheckBox::toggled, this, &TDlgExport::chkKelmarindClick);
    connect(chkKS6250Format, &QCheckBox::toggled, this, &TDlgExport::ChkUseSpecialExportClick);
    connect(CLBParams, &QListWidget::itemChanged, this, [this] { ChkParameterClick(); });
    connect(chkHalfCycVolts_Ch1, &QCheckBox::toggled, this, &TDlgExport::CheckHalfCycleChannels);
    connect(chkHalfCycVolts_Ch2, &QCheckBox::toggled, this, &TDlgExport::CheckHalfCycleChannels);
    // The grouping argument is 0 to switch grouping off, 1 to switch on quotes, and 2 to switch on
    // quotes only where the system's decimal separator is a comma. In that last case a value such
    // as 1,5 in a comma separated line would otherwise read as two columns; with a decimal point
    // the grouping stays as it was.
    auto separatorHandler = [this](QRadioButton* button, const char* text, int grouping) {
        connect(button, &QRadioButton::toggled, this, [this, text, grouping](bool on) {
            // Choosing another radio button also signals the one that goes off; only the one that
            // goes on may act.
            if (!on)
                return;
            // Must come before SeparatorText is set: clearing the edit runs its textChanged
            // handler, which would overwrite the separator with an empty text.
            EditOtherSeparator->clear();
            SeparatorText = QString::fromLatin1(text);
            if (grouping == 0)
                GroupingOff();
            else if (grouping == 1 || platform::systemRegionalFormats().decimalSeparator == ',')
                GroupingQuote();
        });
    };
    separatorHandler(RBTabulator, "\t", 0);
    separatorHandler(RBSemicolon, ";", 0);
    separatorHandler(RBSpace, " ", 1);
    separatorHandler(RBComma, ",", 2);
    connect(RBOther, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        GroupingOff();
        // Focus moves only while the dialog is on screen, so restoring the settings before a
        // showing does not shift it.
        if (isVisible())
            EditOtherSeparator->setFocus();
    });
    // Trimming means that blanks alone count as no separator, which BotonOKClick refuses. The
    // space has a button of its own.
    connect(EditOtherSeparator, &QLineEdit::textChanged, this,
        [this](const QString& text) { SeparatorText = text.trimmed(); });
    connect(chkGrouping, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            if (isVisible())
                EditGrouping->setFocus();
        } else {
            EditGrouping->clear();
            GroupingText.clear();
        }
    });
    connect(EditGrouping, &QLineEdit::textChanged, this,
        [this](const QString& text) { GroupingText = text.trimmed(); });
    connect(BotonBrowse, &QPushButton::clicked, this, &TDlgExport::BotonBrowseClick);
    connect(BotonCancel, &QPushButton::clicked, this, &TDlgExport::BotonCancelClick);
}

// Unticking the box already clears both texts through its handler, but only if it was ticked; the
// explicit clears cover the box that was off.
void TDlgExport::GroupingOff()
{
    chkGrouping->setChecked(false);
    EditGrouping->clear();
    GroupingText.clear();
}

void TDlgExport::GroupingQuote()
{
    chkGrouping->setChecked(true);
    EditGrouping->setText(QStringLiteral("\""));
    GroupingText = QStringLiteral("\"");
}

// While events are exported the parameters and series are locked, since they do not apply.
// SyncParameterChecks reads a locked list as no parameters.
void TDlgExport::CheckboxEventsClick()
{
    // A waveform-only export cannot leave the events mode. Ticking the box again runs this handler
    // a second time, and that call sets the controls, so this one returns.
    if (waveformOnly_ && !CBEvents->isChecked()) {
        CBEvents->setChecked(true);
        return;
    }
    const bool on = !CBEvents->isChecked();
    for (QWidget* w :
        std::initializer_list<QWidget*> { CLBParams, BotonAll, BotonNone, CBMax, CBAvg, CBMin })
        w->setEnabled(on);
}

// Asks ChooseSampleTable, as BotonOKClick does before a run, so the notice speaks of the table
// that the export will choose. An empty text hides the whole notice line.
void TDlgExport::ShowSampleTableNotice()
{
    // A table the user asked for from a chart's menu needs no word; the Kelmarind files are
    // trends whatever the log holds.
    QString text;
    if (!waveformOnly_ && !kelmarindChosen())
        switch (ChooseSampleTable(log_.view)) {
        case SampleTable::Waveform:
            text = formText(N_("This log holds waveforms: the export writes their samples, not "
                               "the data chosen here."));
            break;
        case SampleTable::Inrush:
            text = formText(N_("This log holds inrush current graphics: the export writes the "
                               "samples of the selected one, not the data chosen here."));
            break;
        default:
            break;
        }
    LabelSampleTable->setText(text);
    SampleTableNotice->setVisible(!text.isEmpty());
}

// The notice is renewed for both directions, because a Kelmarind export is not affected by sample
// tables. Unticking does not bring back the earlier selection: the parameters end up unticked and
// the controls free.
void TDlgExport::chkKelmarindClick()
{
    ShowSampleTableNotice();
    if (chkKelmarind->isChecked()) {
        LockKelmarindSelection();
        return;
    }
    {
        // Holds back itemChanged, which would otherwise run ChkParameterClick once for each item.
        const QSignalBlocker block(CLBParams);
        for (int i = 0; i < CLBParams->count(); ++i)
            CLBParams->item(i)->setCheckState(Qt::Unchecked);
    }
    for (QWidget* w : std::initializer_list<QWidget*> {
             CLBParams, BotonNone, BotonAll, CBMax, CBAvg, CBMin, CBEvents, CheckStatus })
        w->setEnabled(true);
}

// The Kelmarind columns are fixed: every item and series, no events, no status.
void TDlgExport::LockKelmarindSelection()
{
    {
        const QSignalBlocker block(CLBParams);
        for (int i = 0; i < CLBParams->count(); ++i)
            CLBParams->item(i)->setCheckState(Qt::Checked);
    }
    for (QWidget* w : std::initializer_list<QWidget*> { CLBParams, BotonNone, BotonAll })
        w->setEnabled(false);
    // With the three series and the items ticked, the locked selection also passes the checks in
    // BotonOKClick for at least one parameter and one series.
    for (QCheckBox* box : { CBMax, CBAvg, CBMin }) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    CBEvents->setEnabled(false);
    CheckStatus->setEnabled(false);
}

// A tick in a disabled box does not count, so a log for which FormShow has locked the format is
// exported as text.
bool TDlgExport::kelmarindChosen() const
{
    return chkKelmarind->isChecked() && chkKelmarind->isEnabled();
}

// Switching the box resets the replacement text, to the default when on and to nothing when off. A
// stored text must therefore be restored after the box.
void TDlgExport::ChkUseSpecialExportClick()
{
    const bool on = chkKS6250Format->isChecked();
    EditReplaceMissingData->setEnabled(on);
    EditReplaceMissingData->setText(on ? tr("N/A") : QString());
}

// Makes the two half cycle channel boxes follow the list item: ticked and free with it, unticked
// and locked without it. It does nothing for other logs, for a locked list, or when the item is
// not offered.
void TDlgExport::ChkParameterClick()
{
    if (!recorderLog() || !CLBParams->isEnabled())
        return;
    QListWidgetItem* item = itemOf(CLBParams, CBHalfCycleV);
    if (!item)
        return;
    const bool on = item->checkState() == Qt::Checked;
    for (QCheckBox* box : { chkHalfCycVolts_Ch1, chkHalfCycVolts_Ch2 }) {
        // Without the blocker, unticking the boxes would run CheckHalfCycleChannels, which works
        // in the opposite direction and changes the list item.
        const QSignalBlocker block(box);
        box->setEnabled(on);
        box->setChecked(on);
    }
}

// The counterpart of ChkParameterClick: when the second of the two channels goes off, the list
// item goes off too and the boxes are locked. Ticking the item again frees them. One channel left
// on changes nothing.
void TDlgExport::CheckHalfCycleChannels()
{
    if (chkHalfCycVolts_Ch1->isChecked() || chkHalfCycVolts_Ch2->isChecked())
        return;
    if (CLBParams->isEnabled())
        if (QListWidgetItem* item = itemOf(CLBParams, CBHalfCycleV)) {
            // Keeps the change of the item from running ChkParameterClick in return.
            const QSignalBlocker block(CLBParams);
            item->setCheckState(Qt::Unchecked);
        }
    chkHalfCycVolts_Ch1->setEnabled(false);
    chkHalfCycVolts_Ch2->setEnabled(false);
}

// Locks the form during a run but leaves Cancel usable. A disabled group also makes the controls
// inside report themselves as disabled, so the options must be read before this is called with
// false. Only FormShow switches the inputs on again.
void TDlgExport::SetInputsEnabled(bool enabled)
{
    for (QWidget* w :
        std::initializer_list<QWidget*> { BotonBrowse, GBParameters, GBSeries, GBFile })
        w->setEnabled(enabled);
}

// Adds up the columns the list would form with the given number of items in each, every column as
// wide as its widest item. With 25 items and 10 rows the columns start at items 0, 10 and 20, the
// last one holding five. The row count must be at least 1, or the loop would not advance.
int TDlgExport::parameterColumnsWidth(int rows) const
{
    int width = 2 * CLBParams->frameWidth() + 2 * CLBParams->spacing();
    for (int first = 0; first < CLBParams->count(); first += rows) {
        int column = 0;
        for (int i = first; i < std::min(CLBParams->count(), first + rows); ++i)
            column = std::max(
                column, CLBParams->sizeHintForIndex(CLBParams->model()->index(i, 0)).width());
        width += column + CLBParams->spacing();
    }
    return width;
}

// Sizes the list and then the dialog for the current items and visible groups, so it must run
// after both are settled. Sizes are taken from the hints, as the dialog may not have been shown
// yet.
void TDlgExport::fitToScreen()
{
    QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect room = (anchor ? anchor : this)->screen()->availableGeometry();
    // The window manager's frame, as the main window wears it.
    const QSize decoration =
        anchor && anchor->isVisible() ? anchor->frameGeometry().size() - anchor->size() : QSize();
    // Before a first showing the layouts hear of a new least size of the list only when told.
    const auto relayout = [this] {
        GBParameters->updateGeometry();
        layout()->invalidate();
    };
    // Back to the usual size first: an earlier showing may have left another minimum, and the next
    // measurement subtracts this one.
    CLBParams->setMinimumSize(kParameterListWidth, kParameterListHeight);
    relayout();
    // What the other groups, margins and buttons need around the list, found by taking the list's
    // own minimum from the size the dialog asks for.
    const QSize beside = sizeHint() - CLBParams->minimumSize();

    // The items run down in columns as high as the list; the list grows downwards until its
    // columns fit beside the other groups, no wider than the main window where the screen is
    // high enough, and is as wide as they are, so no column is ever cut off (longer
    // translations). The view starts another column where an item would reach the viewport's
    // last line. Room is kept for the horizontal scroll bar: a list that once showed it keeps
    // `rows` items a column under it, a few more without it, and is as wide as either needs.
    const int frame = 2 * CLBParams->frameWidth() + 1;
    const int bar = CLBParams->horizontalScrollBar()->sizeHint().height();
    // At least 1, as it is used as a divisor and an empty list has no row to measure.
    const int rowHeight = std::max(1, CLBParams->sizeHintForRow(0));
    const auto columnsWidth = [this, bar, rowHeight](int rows) {
        return std::max(parameterColumnsWidth(rows), parameterColumnsWidth(rows + bar / rowHeight));
    };
    const int widest = room.width() - decoration.width() - beside.width();
    const int wide = anchor
        ? std::min(widest, anchor->frameGeometry().width() - decoration.width() - beside.width())
        : widest;
    const int highest = room.height() - decoration.height() - beside.height();
    // The rows that fit into the usual height. With a frame of 3, a scroll bar of 16 and items of
    // 18 pixels this is (300 - 3 - 16) / 18, so 15 rows.
    int rows = std::max(1, (kParameterListHeight - frame - bar) / rowHeight);
    const int mostRows = std::max(rows, (highest - frame - bar) / rowHeight);
    // More rows mean fewer columns. The loop ends when the columns fit the width or the screen's
    // height is used up, and the limit is never below the starting value.
    while (rows < mostRows && columnsWidth(rows) > wide)
        ++rows;
    // The list's usual least width gives way to the main window's where its columns fit in less;
    // where the screen is too low for them to fit beside the other groups, the list scrolls
    // sideways rather than the dialog growing wider than the main window.
    const int columns = columnsWidth(rows);
    // Three cases: with 500 pixels free and columns of 420 the list takes 500; with 700 free and
    // columns of 640 it takes 640; with 500 free and columns of 800 it stays at 500 and scrolls
    // sideways.
    CLBParams->setMinimumSize(
        std::max(std::min(kParameterListWidth, wide), columns > wide ? std::max(wide, 1) : columns),
        std::max(kParameterListHeight, rows * rowHeight + frame + bar));
    relayout();
    adjustSize();
    // The other groups' room read beside the list's usual width may differ by a few pixels from
    // theirs beside a wider list: the list gives them up where the dialog came out too wide.
    const int most = (anchor ? anchor->frameGeometry().width() : room.width()) - decoration.width();
    // The second condition keeps the remaining minimum width above zero.
    if (const int over = width() - most; over > 0 && CLBParams->minimumWidth() > over) {
        CLBParams->setMinimumWidth(CLBParams->minimumWidth() - over);
        relayout();
        adjustSize();
    }

    // Centred on the main window, inside the screen.
    QRect at(QPoint(), size() + decoration);
    at.moveCenter(anchor ? anchor->frameGeometry().center() : room.center());
    const auto inside = [](int at, int first, int length, int room) {
        // std::clamp needs its lower bound not above its upper one. For a dialog of 1200 pixels on
        // a screen of 1000 the upper bound would be -200; max raises it to the screen's start, and
        // the dialog's left or top edge stays visible.
        return std::clamp(at, first, std::max(first, first + room - length));
    };
    move(inside(at.left(), room.left(), at.width(), room.width()),
        inside(at.top(), room.top(), at.height(), room.height()));
}

// Sets up the form for one log before it is shown. Defaults come first, then the list and the
// limits that the log imposes, then the stored settings, which skip some locked boxes, and last
// the size.
void TDlgExport::FormShow(const LogFacts& log, bool waveformOnly)
{
    log_ = log;
    waveformOnly_ = waveformOnly;
    // Comes first, because the previous run has left the groups disabled and the controls inside
    // would count as locked.
    SetInputsEnabled(true);
    CLBParams->setEnabled(true);
    // If the box was ticked, this runs chkKelmarindClick, which frees all the controls it had
    // locked; the states set below must come after it.
    chkKelmarind->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*> { BotonAll, BotonNone, CBMax, CBAvg, CBMin })
        w->setEnabled(true);
    for (QCheckBox* box : { CBMax, CBAvg, CBMin })
        box->setChecked(true);
    CheckStatus->setEnabled(false);
    CheckStatus->setChecked(false);
    if (log.onWaveEventPage) {
        BotonAll->setEnabled(false);
        BotonNone->setEnabled(false);
        for (QCheckBox* box : { CBMax, CBAvg, CBMin })
            box->setChecked(false);
    }
    {
        // Filling the list would otherwise send itemChanged for items that are only half set up.
        const QSignalBlocker block(CLBParams);
        CLBParams->clear();
        for (Param p : OfferedParameters(log.offers, waveformOnly)) {
            auto* item = new QListWidgetItem(caption(p), CLBParams);
            // The parameter number is what paramOf reads back; an item without it could not be
            // told apart by its caption, since two parameters may share one.
            item->setData(Qt::UserRole, int(p));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Events are preselected when there is nothing else to export: a log with events and no trend
    // gets the tick, one with both does not.
    CBEvents->setChecked(waveformOnly || (log.hasEvents && !log.hasTrend));
    CBEvents->setEnabled(log.hasEvents || waveformOnly);
    // Called directly because the box sends no signal when its tick was already right, and the
    // list and series must match it in any case.
    CheckboxEventsClick();
    EditFilename->clear();
    CLBParams->setEnabled(!CBEvents->isChecked());
    CheckStatus->setEnabled(true);
    const exportcore::ExportLogView& view = log.view;
    // The Kelmarind format is offered only for this mode and these two wirings; otherwise the box
    // is both locked and unticked.
    if (view.appMode == 1 && (view.wiring == 0 || view.wiring == 4)) {
        chkKelmarind->setEnabled(true);
    } else {
        chkKelmarind->setEnabled(false);
        chkKelmarind->setChecked(false);
    }
    GroupingText.clear();
    GBKS6250->setVisible(recorderLog());
    if (recorderLog())
        chkTimeFormat_hhmmss->setChecked(true);
    // Runs after the boxes have been enabled or locked, since restoring depends on that, and after
    // the defaults, so that stored values win over them.
    LoadExportSettings();
    ShowSampleTableNotice();
    fitToScreen();
}

// Values that were never stored leave the defaults in place. Each change made here runs the
// connected handlers, so the order matters: a restored Kelmarind tick, for instance, locks the
// boxes restored before it.
void TDlgExport::LoadExportSettings()
{
    auto settings = platform::OpenSettings(QString::fromLatin1(platform::ExportGroup));
    auto restore = [&](const char* name, QCheckBox* box) {
        const QVariant v = settings->value(QLatin1String(name));
        // A box that FormShow has locked keeps its state, so a tick stored for another log does
        // not carry over to one that cannot use it.
        if (v.isValid() && box->isEnabled())
            box->setChecked(v.toInt() != 0);
    };
    restore("Max", CBMax);
    restore("Avg", CBAvg);
    restore("Min", CBMin);
    // For a waveform-only export a stored 0 has no lasting effect, as CheckboxEventsClick sets the
    // tick again.
    restore("Events", CBEvents);
    restore("Kelmarind", chkKelmarind);
    restore("Grouping", chkGrouping);
    if (const QVariant v = settings->value(QStringLiteral("DataSeparator")); v.isValid()) {
        const int choice = v.toInt();
        // The numbers are those written by SaveExportSettings; 0 or an unknown number selects the
        // tabulator.
        QRadioButton* button = choice == 1 ? RBComma
            : choice == 2                  ? RBSemicolon
            : choice == 3                  ? RBSpace
            : choice == 4                  ? RBOther
                                           : RBTabulator;
        button->setChecked(true);
    }
    // Restored after the radio button, because the handlers of the four fixed separators clear
    // this edit.
    if (const QVariant v = settings->value(QStringLiteral("OtherSeparator")); v.isValid())
        EditOtherSeparator->setText(v.toString());
    if (const QVariant v = settings->value(QStringLiteral("GroupingChar")); v.isValid())
        EditGrouping->setText(v.toString());
    if (!recorderLog())
        return;
    auto ks = platform::OpenSettings(QString::fromLatin1(platform::ExportKS6250Group));
    auto restoreKs = [&](const char* name, QCheckBox* box) {
        const QVariant v = ks->value(QLatin1String(name));
        if (v.isValid())
            box->setChecked(v.toInt() != 0);
    };
    restoreKs("TimeFormat_hhmmss", chkTimeFormat_hhmmss);
    // Must precede the replacement text below, which this box's handler overwrites.
    restoreKs("KS6250Format", chkKS6250Format);
    restoreKs("HalfCycleV_Ch1", chkHalfCycVolts_Ch1);
    restoreKs("HalfCycleV_Ch2", chkHalfCycVolts_Ch2);
    if (const QVariant v = ks->value(QStringLiteral("ReplaceMissingData")); v.isValid())
        EditReplaceMissingData->setText(v.toString());
    // Only adds ticks: a stored 0 or a missing entry leaves the item unticked, as FormShow created
    // it. The comparison is by translated caption, so parameters with the same caption match each
    // other's entries.
    for (int i = CLBParams->count() - 1; i >= 0; --i)
        for (const RecorderItem& remembered : RecorderRememberedItems)
            if (CLBParams->item(i)->text() == caption(remembered.param) &&
                ks->value(QLatin1String(remembered.valueName)).toInt() != 0)
                CLBParams->item(i)->setCheckState(Qt::Checked);
}

// BotonOKClick calls this once the choices have passed its checks and before the run starts.
// Closing the dialog without an export therefore stores nothing, while a run that fails later has
// already stored its choices.
void TDlgExport::SaveExportSettings()
{
    auto settings = platform::OpenSettings(QString::fromLatin1(platform::ExportGroup));
    settings->setValue(QStringLiteral("Max"), int(CBMax->isChecked()));
    settings->setValue(QStringLiteral("Avg"), int(CBAvg->isChecked()));
    settings->setValue(QStringLiteral("Min"), int(CBMin->isChecked()));
    settings->setValue(QStringLiteral("Events"), int(CBEvents->isChecked()));
    settings->setValue(QStringLiteral("Kelmarind"), int(chkKelmarind->isChecked()));
    settings->setValue(QStringLiteral("Grouping"), int(chkGrouping->isChecked()));
    // The same numbers are read back in LoadExportSettings; changing one here changes the meaning
    // of settings already stored.
    const int separator = RBComma->isChecked() ? 1
        : RBSemicolon->isChecked()             ? 2
        : RBSpace->isChecked()                 ? 3
        : RBOther->isChecked()                 ? 4
                                               : 0;
    settings->setValue(QStringLiteral("DataSeparator"), separator);
    settings->setValue(QStringLiteral("OtherSeparator"), EditOtherSeparator->text());
    settings->setValue(QStringLiteral("GroupingChar"), EditGrouping->text());
    if (!recorderLog())
        return;
    auto ks = platform::OpenSettings(QString::fromLatin1(platform::ExportKS6250Group));
    ks->setValue(QStringLiteral("ReplaceMissingData"), EditReplaceMissingData->text());
    ks->setValue(QStringLiteral("TimeFormat_hhmmss"), int(chkTimeFormat_hhmmss->isChecked()));
    ks->setValue(QStringLiteral("KS6250Format"), int(chkKS6250Format->isChecked()));
    ks->setValue(QStringLiteral("HalfCycleV_Ch1"), int(chkHalfCycVolts_Ch1->isChecked()));
    ks->setValue(QStringLiteral("HalfCycleV_Ch2"), int(chkHalfCycVolts_Ch2->isChecked()));
    // Only parameters present in the list are written, so the entries of those that this log does
    // not offer keep their stored value.
    for (int i = CLBParams->count() - 1; i >= 0; --i)
        for (const RecorderItem& remembered : RecorderRememberedItems)
            if (paramOf(CLBParams->item(i)) == remembered.param)
                ks->setValue(QLatin1String(remembered.valueName),
                    int(CLBParams->item(i)->checkState() == Qt::Checked));
}

// Turns the ticks into the set the text export works with. A locked list, as with events only or
// Kelmarind, gives an empty set whatever ticks it shows.
void TDlgExport::SyncParameterChecks(ParamSet& params) const
{
    params.reset();
    if (!CLBParams->isEnabled())
        return;
    for (int i = CLBParams->count() - 1; i >= 0; --i) {
        if (CLBParams->item(i)->checkState() != Qt::Checked)
            continue;
        // The first box whose caption is the item's text: "Amps Harmonics" and "Power
        // Harmonics" name two boxes each.
        const QString text = CLBParams->item(i)->text();
        for (int p = 0; p < ParamCount; ++p)
            if (caption(Param(p)) == text) {
                params.set(std::size_t(p));
                break;
            }
    }
}

// Copies the state of the form into plain values, so that a worker needs no access to the
// controls. It must be called while the groups are still enabled, because a disabled list yields
// no parameters.
ExportOptions TDlgExport::SnapshotOptions() const
{
    ExportOptions o;
    o.path = EditFilename->text().toStdString();
    SyncParameterChecks(o.params);
    o.min = CBMin->isChecked();
    o.avg = CBAvg->isChecked();
    o.max = CBMax->isChecked();
    o.status = CheckStatus->isChecked();
    o.onlyEvents = CBEvents->isChecked();
    // Read from the controls, so a restored "Other" separator is the one used.
    o.separator =
        (RBOther->isChecked() ? EditOtherSeparator->text().trimmed() : SeparatorText).toStdString();
    // An empty text stands for no grouping, so an unticked box discards whatever the edit still
    // holds.
    o.grouping =
        (chkGrouping->isChecked() ? EditGrouping->text().trimmed() : QString()).toStdString();
    o.recorderSpecial = chkKS6250Format->isChecked();
    o.recorderHhmmss = chkTimeFormat_hhmmss->isChecked();
    o.halfCycleCh1 = chkHalfCycVolts_Ch1->isChecked();
    o.halfCycleCh2 = chkHalfCycVolts_Ch2->isChecked();
    o.replaceMissing = EditReplaceMissingData->text().toStdString();
    // The system's formats are taken at this moment and travel with the options, so one run uses
    // the same formats throughout.
    const platform::RegionalFormats& regional = platform::systemRegionalFormats();
    o.decimalSeparator = regional.decimalSeparator;
    o.dateTime = regional.dateTime;
    return o;
}

void TDlgExport::tell(const QString& text)
{
    message_(text);
}

void TDlgExport::warn(const QString& text)
{
    warning_(text);
}

// Asks for the file and starts the export at once when a name was chosen. If the file dialog is
// closed without a choice, the edit and the form stay as they were.
void TDlgExport::BotonBrowseClick()
{
    if (kelmarindChosen()) {
        QString name = EditFilename->text();
        // Without a name the log's caption is proposed, less its extension: "site.wzd" leads to
        // "site_trend". The comparison is case sensitive, so ".WZD" would stay.
        if (name.isEmpty())
            name = QString(log_.caption).remove(QStringLiteral(".wzd"), Qt::CaseSensitive);
        const QString chosen = chooseFile_(
            name + QStringLiteral("_trend"), formText(N_("Kelmarind comma delimited (*.csv)")));
        if (chosen.isEmpty())
            return;
        EditFilename->setText(chosen);
        BotonOKClick();
        return;
    }
    QString extension = QStringLiteral(".txt"), word;
    if (RBComma->isChecked()) {
        extension = QStringLiteral(".csv");
        word = formText(N_("comma"));
    } else if (RBTabulator->isChecked()) {
        word = formText(N_("tab"));
    } else if (RBSemicolon->isChecked()) {
        word = formText(N_("semicolon"));
    } else if (RBSpace->isChecked()) {
        word = formText(N_("space"));
    } else if (RBOther->isChecked()) {
        // Checked before the file dialog opens, so the user does not pick a name only to be turned
        // back by the same check in BotonOKClick.
        if (EditOtherSeparator->text().trimmed().isEmpty()) {
            tell(formText(
                N_("When \"Other\" space delimiter is selected , must be filled up  what it is!")));
            return;
        }
        word = formText(N_("other"));
    }
    // The word only describes the filter, and for a comma the result reads "Text file, comma
    // delimited (*.csv)". Only the comma gets .csv; the other separators get .txt.
    const QString filter = formText(N_("Text file, %1 delimited (*%2)")).arg(word, extension);
    // A name from an earlier export changes its extension with the separator: "run.txt" is
    // proposed as "run.csv" after a switch to comma.
    const QString name =
        (EditFilename->text().isEmpty() ? log_.caption
                                        : withoutExportExtension(EditFilename->text())) +
        extension;
    const QString chosen = chooseFile_(name, filter);
    if (chosen.isEmpty())
        return;
    EditFilename->setText(chosen);
    BotonOKClick();
}

// First checks the choices, and each refusal returns with the form unchanged. Only then does it
// lock the form, store the settings, set the run state and call the launcher, in that order.
void TDlgExport::BotonOKClick()
{
    if (EditFilename->text().isEmpty()) {
        tell(formText(N_("Filename field is blank. Please specify.")));
        return;
    }
    // Taken before SetInputsEnabled(false) below, which would make the list count as locked and
    // empty the parameter set.
    ExportOptions options = SnapshotOptions();
    bool anyTicked = false;
    for (int i = 0; i < CLBParams->count(); ++i)
        anyTicked = anyTicked || CLBParams->item(i)->checkState() == Qt::Checked;
    // An export of events only needs neither parameters nor series, so this check and the next one
    // are skipped for it.
    if (!CBEvents->isChecked() && !anyTicked) {
        tell(formText(N_("Please select some parameter to export")));
        return;
    }
    if (!CBEvents->isChecked() && !options.min && !options.avg && !options.max) {
        tell(formText(N_("Please select some series (max, avg, min) to export")));
        return;
    }
    if (RBOther->isChecked() && options.separator.empty()) {
        tell(formText(
            N_("When \"Other\" space delimiter is selected , must be filled up  what it is!")));
        return;
    }
    const bool kelmarind = kelmarindChosen();
    if (!kelmarind) {
        // Some logs are exported as sample tables, which may be refused for this view; the refusal
        // is told before anything is locked. The Kelmarind export does not use these tables.
        const SampleRefusal refusal = RefuseSampleTable(ChooseSampleTable(log_.view), log_.view);
        if (refusal != SampleRefusal::None) {
            tell(formText(std::string(SampleRefusalText(refusal)).c_str()));
            return;
        }
    }
    // Goes onto a stack of cursors and needs exactly one restoreOverrideCursor, which
    // ThreadExportTerminated calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetInputsEnabled(false);
    // The keys reach the dialog while it runs, whatever window a file dialog or its question
    // left active: Escape stops the run.
    activateWindow();
    BotonCancel->setFocus();
    SaveExportSettings();
    // From here on reject asks the run to stop instead of closing the dialog. This must be set
    // before the launcher is called, since a launcher may finish before it returns.
    running_ = true;
    // A new flag for each run, so a request to stop an earlier one cannot end this one.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The work captures this local share and not the member, so the flag exists as long as the
    // worker does, even after the dialog has let go of it.
    auto cancel = cancel_;
    auto steps = std::make_shared<ExportProgress>();
    // The QPointer becomes null when the dialog is destroyed, and a late result is then dropped.
    // As the handler changes widgets, a launcher has to call it on the GUI thread.
    auto finished = [self = QPointer<TDlgExport>(this)](const ExportResult& result) {
        if (self)
            self->ThreadExportTerminated(result);
    };
    if (kelmarind) {
        // Both names are settled here; the worker touches no control.
        auto job = std::make_shared<KelmarindJob>();
        job->names = KelmarindFileNames(options.path);
        // Must come before runProgress, which takes the displayed file name from this edit; the
        // message about a write problem reads it as well.
        EditFilename->setText(QString::fromStdString(job->names.trend));
        job->records = log_.view.records;
        job->wiring = log_.view.wiring;
        job->endTime = log_.logEnd;
        job->eventListPath = log_.eventListPath.toStdString();
        launcher_([=] { return ExportKelmarind(*job, *cancel, steps.get()); }, finished,
            runProgress(steps, formText(N_("Exporting row %1 of %2"))));
        return;
    }
    // The worker gets copies of view, texts and options. The options are moved, so they must not
    // be used below this point.
    auto view = std::make_shared<const ExportLogView>(log_.view);
    auto texts = std::make_shared<const ExportTexts>(log_.texts);
    auto opts = std::make_shared<const ExportOptions>(std::move(options));
    // The lambda copies only the shared pointers and does not capture the dialog, which keeps the
    // data alive until the work is done.
    launcher_([=] { return ExportText(*opts, *view, *texts, *cancel, steps.get()); }, finished,
        runProgress(steps, formText(N_("Exporting record %1 of %2"))));
}

// The display gets only the last part of the path: "out/run.csv" is shown as "run.csv".
TDlgExport::RunProgress TDlgExport::runProgress(
    std::shared_ptr<const ExportProgress> steps, const QString& status) const
{
    return { std::move(steps), status, QFileInfo(EditFilename->text()).fileName() };
}

// Ends a run whatever its outcome. A write problem is reported first and even after a cancel;
// other messages are held back once the user has asked to stop. The dialog then closes, also after
// a failure.
void TDlgExport::ThreadExportTerminated(const ExportResult& result)
{
    // Has to be read before the flag is released two lines below.
    const bool cancelled = cancel_ && cancel_->load();
    running_ = false;
    cancel_.reset();
    // Comes before the message boxes, so that they do not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // A finished run may have something to say too (a Kelmarind events file left short).
    if (result.writeProblem != SaveProblem::None)
        warn(QString::fromStdString(
                 logfile::SaveFailureText(result.writeProblem, result.writeDetail)) +
            QLatin1Char('\n') + EditFilename->text());
    else if (result.status == ExportResult::Failed && !cancelled && !result.message.empty())
        warn(formText(result.message.c_str()));
    else if (result.status != ExportResult::Cancelled && !cancelled && !result.message.empty())
        tell(formText(result.message.c_str()));
    accept();
    // FormShow fills the list anew for the next log, so no item is kept between showings.
    CLBParams->clear();
}

// Goes through reject, as Escape does, so that both behave alike during a run.
void TDlgExport::BotonCancelClick()
{
    reject();
}

// Closes at once only when nothing is running. During a run cancel_ is set, because BotonOKClick
// creates it before it starts the work and ThreadExportTerminated clears it together with
// running_; so it needs no null test here.
void TDlgExport::reject()
{
    if (!running_) {
        QDialog::reject();
        return;
    }
    // The worker stops at its next look at the flag; its end removes the file of the run and
    // closes the dialog, which stays in sight until then.
    cancel_->store(true);
}
