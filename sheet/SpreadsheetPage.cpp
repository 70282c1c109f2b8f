/*
 * Shows a log as a grid that holds only the rows fitting on screen and is refilled at each scroll
 * step. Two views share one model and one selection: the left keeps time and caption in place, the
 * right holds the other columns. setLog supplies the data, ensureGrid builds the grid state at
 * first use, and RellenarRejilla is the one path that fills rows. The flags applyingBar_ and
 * fitting_ mark the page's own changes to bar and widths, so that the handlers do not take them
 * for the user's.
 */
#include "sheet/SpreadsheetPage.h"

#include "charts/BuilderTexts.h"
#include "model/ChannelNames.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "platform/WrappingRowLayout.h"
#include "sheet/SheetText.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadFilterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace sheet {

namespace {

constexpr int RowHeight = 16;

// Lets the grid fill, which asks for std::string texts, use the page's caption lookup. It is made
// anew for each fill.
class PageSheetTexts : public SheetTexts {
public:
    explicit PageSheetTexts(std::function<QString(std::string_view)> caption)
        : caption_(std::move(caption))
    {
    }
    std::string caption(std::string_view name) const override
    {
        return caption_(name).toStdString();
    }

private:
    std::function<QString(std::string_view)> caption_;
};
constexpr int ColumnWidth = 100;

QTableView* makeView(QWidget* parent, const char* name)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->verticalHeader()->hide();
    // The minimum is lowered as well, since a style's own may be above 16. updateVisibleRows
    // divides by this height, so the rows must really have it.
    view->verticalHeader()->setMinimumSectionSize(RowHeight);
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The views never scroll vertically themselves; BarraRejilla moves through the log by
    // refilling the model.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    QFont font = view->font();
    font.setPixelSize(11);
    view->setFont(font);
    return view;
}

} // namespace

SpreadsheetPage::SpreadsheetPage(QWidget* parent)
    : QWidget(parent), model_(std::make_unique<SheetWindowModel>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolbarSpreadsheet"));
    // Boxes that do not fit a narrow window go on to another row instead of over one another.
    auto* tools = new WrappingRowLayout(bar);
    tools->setContentsMargins(2, 1, 2, 1);
    BtnFilter = new QToolButton(bar);
    BtnFilter->setObjectName(QStringLiteral("BtnFilter"));
    BtnFilter->setText(SheetText("Filter"));
    BtnFilter->setFixedSize(60, 20);
    tools->addWidget(BtnFilter);
    // The ticks are set before any handler is connected, so building the page runs none of them.
    const auto box = [&](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        tools->addWidget(b);
        return b;
    };
    CheckDuration = box("CheckDuration", SheetText("Duration"));
    CheckPhase1 = box("CheckPhase1", {});
    CheckPhase2 = box("CheckPhase2", {});
    CheckPhase3 = box("CheckPhase3", {});
    CheckNeutral = box("CheckNeutral", {});
    CheckTotal = box("CheckTotal", {});
    CheckMin = box("CheckMin", SheetText("Min"));
    CheckAvg = box("CheckAvg", SheetText("Avg"));
    CheckMax = box("CheckMax", SheetText("Max"));
    layout->addWidget(bar);
    // The order gives the group and series numbers used by the handlers, the header and
    // printFlags.
    groups_ = { CheckPhase1, CheckPhase2, CheckPhase3, CheckNeutral, CheckTotal };
    series_ = { CheckMin, CheckAvg, CheckMax };

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    RejillaFija = makeView(this, "RejillaFija");
    Rejilla = makeView(this, "Rejilla");
    RejillaFija->setModel(model_.get());
    Rejilla->setModel(model_.get());
    // Must come after both setModel calls, because setModel gives a view a new selection model of
    // its own.
    RejillaFija->setSelectionModel(Rejilla->selectionModel());
    // The left bar is useless but takes up the same height as the right one, so the rows of both
    // views stay level.
    RejillaFija->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RejillaFija->horizontalScrollBar()->setEnabled(false);
    Rejilla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BarraRejilla = new QScrollBar(Qt::Vertical, this);
    BarraRejilla->setObjectName(QStringLiteral("BarraRejilla"));
    BarraRejilla->setRange(0, 100);
    body->addWidget(RejillaFija);
    body->addWidget(Rejilla, 1);
    body->addWidget(BarraRejilla);
    layout->addLayout(body, 1);

    for (QTableView* view : { Rejilla, RejillaFija }) {
        view->installEventFilter(this);
        // Keys arrive at the view, but double clicks and the wheel at its viewport, so both are
        // watched.
        view->viewport()->installEventFilter(this);
        // A column the user made narrower keeps its width, its texts elided.
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int before, int after) {
                // Widths set while fitting_ is true are not counted.
                if (!fitting_ && after < before && column >= 0 && column < ShownColumns)
                    narrowed_[std::size_t(column)] = true;
            });
    }
    connect(Rejilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (current.isValid())
                RejillaSelectCell(current.row(), current.column());
        });
    connect(BarraRejilla, &QScrollBar::valueChanged, this, [this](int value) {
        // Without this, setValue in applyBarState would start another scroll from inside a fill.
        if (applyingBar_ || !grid_)
            return;
        BarraRejillaScroll(ScrollStep::Track, value);
    });
    connect(BtnFilter, &QToolButton::clicked, this, [this] { BtnFilterClick(); });
    connect(CheckDuration, &QCheckBox::toggled, this,
        [this](bool on) { setColumnShown(DurationColumn, on); });
    for (int g = 0; g < 5; ++g)
        connect(groups_[std::size_t(g)], &QCheckBox::toggled, this, [this, g] { groupClicked(g); });
    for (int s = 0; s < 3; ++s)
        connect(
            series_[std::size_t(s)], &QCheckBox::toggled, this, [this, s] { seriesClicked(s); });
}

SpreadsheetPage::~SpreadsheetPage() = default;

// The log's own text comes first. A missing callback or an empty answer falls back to the English
// text, so a caption is not lost for want of a translation.
QString SpreadsheetPage::caption(std::string_view name) const
{
    QString text = log_.text ? log_.text(name) : QString();
    return text.isEmpty() ? charts::englishBuilderTexts().text(name) : text;
}

// Tells printing which columns are ticked; a box that does not exist counts as unticked.
PrintFlags SpreadsheetPage::printFlags() const
{
    PrintFlags flags;
    flags.duration = CheckDuration && CheckDuration->isChecked();
    for (std::size_t g = 0; g < groups_.size(); ++g)
        flags.groups[g] = groups_[g] && groups_[g]->isChecked();
    return flags;
}

QString SpreadsheetPage::gridHead(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The same fallback as caption, for one entry of a named list.
QString SpreadsheetPage::line(std::string_view list, int index) const
{
    QString text = log_.textLine ? log_.textLine(list, index) : QString();
    return text.isEmpty() ? charts::englishBuilderTexts().line(list, index) : text;
}

// Dropping the grid makes the next ensureGrid build one for the new log, with a new header. The
// records and filter map are used through pointers later on, so they must outlive their use here.
void SpreadsheetPage::setLog(LogInputs inputs)
{
    log_ = std::move(inputs);
    grid_.reset();
    // No longer the old log's start, so a start equal to it still moves the grid at the next
    // refresh.
    syncedWindowStart_ = -1;
}

// The log is read after the page is made: the grid, header and boxes follow at first use.
bool SpreadsheetPage::ensureGrid()
{
    if (grid_)
        return true;
    // The grid cannot do without these two; the callbacks are optional, and an absent one gives
    // defaults.
    if (!log_.records || !log_.filterMap)
        return false;
    const SheetLog log = log_.log ? log_.log() : SheetLog {};
    grid_ = std::make_unique<GridState>(*log_.filterMap, log.instrument, log.powerMode);
    // Called once grid_ is set, as it also resets the scroll position held there.
    RefreshSpreadsheet();
    return true;
}

// Renews the header and goes back to the top, but fills no rows; that is left to the caller.
void SpreadsheetPage::RefreshSpreadsheet()
{
    PrepararCabeceraRejilla();
    applyingBar_ = true;
    BarraRejilla->setValue(0);
    applyingBar_ = false;
    if (grid_)
        grid_->scroll().position = 0;
}

// A changed tick fires toggled even on a disabled box, so the columns follow through groupClicked,
// seriesClicked or setColumnShown. An unchanged tick runs nothing.
void SpreadsheetPage::setBoxState(QCheckBox* box, bool checked, bool enabled)
{
    box->setChecked(checked);
    box->setEnabled(enabled);
}

// The order matters: the boxes are named first because the header takes its texts from them, and
// the header is set before fitColumns measures it. The box states come last, when the columns they
// hide are in place.
void SpreadsheetPage::PrepararCabeceraRejilla()
{
    // Group boxes as wide as their captions need.
    for (QCheckBox* g : groups_)
        g->setMinimumWidth(ColumnWidth);
    fitting_ = true;
    RejillaFija->setColumnWidth(TimeColumn, 170);
    RejillaFija->setColumnWidth(CaptionColumn, 205);
    // Both views see every column of the model, so each hides what the other shows.
    for (int c = 0; c < ShownColumns; ++c) {
        const bool fixed = c <= CaptionColumn;
        RejillaFija->setColumnHidden(c, !fixed);
        Rejilla->setColumnHidden(c, fixed);
        if (!fixed)
            Rejilla->setColumnWidth(c, ColumnWidth);
    }
    fitting_ = false;
    // Columns narrowed earlier are fitted again from here on.
    narrowed_ = {};
    NombrarChecksRejilla();

    QStringList header;
    for (int i = 0; i < 3; ++i)
        header << line("CabecerasRejilla", i);
    const QString seriesNames[] = { caption("CadenaMin"), caption("CadenaAvg"),
        caption("CadenaMax") };
    // Fifteen heads follow the first three, by group and then by series: group 1 with Avg is head
    // 3 + 1 * 3 + 1 = 7. ValueColumn has to count the same way.
    for (int g = 0; g < 5; ++g)
        for (const QString& s : seriesNames)
            header << groups_[std::size_t(g)]->text() + QLatin1Char(' ') + s;
    model_->setHeader(header);
    model_->setBlueCaptions({ caption("CadenaTransient"), caption("CadenaDip"),
        caption("CadenaSwell"), caption("CadenaRapidVoltageChange") });
    fitColumns();

    if (!log_.records)
        return;
    const SheetLog log = log_.log ? log_.log() : SheetLog {};
    const qz::vector& records = *log_.records;
    // Values that stand only in the Total group (unbalance, sequence components) need its
    // columns as much as the active power's total does.
    bool active = records.CountOfKind(PActiva::KindTag) > 0;
    // Looks no further once one such kind has a record.
    for (int tag = 0; tag < KindTagCount && !active; ++tag) {
        const GridShape shape = FactsOf(std::uint8_t(tag)).sheetLayout.grid.shape;
        active = (shape == GridShape::Single || shape == GridShape::Channel3) &&
            records.CountOfKind(std::uint8_t(tag)) > 0;
    }
    const int w = log.wiring;
    const auto off = [&](QCheckBox* b) { setBoxState(b, false, false); };
    const auto on = [&](QCheckBox* b) { setBoxState(b, true, true); };
    // Ticked and usable, or cleared and disabled, depending on whether the Total columns have
    // anything to show.
    const auto activePower = [&](QCheckBox* b) { setBoxState(b, active, active); };
    // A box that a case does not name keeps its state; wiring 3 on Logger6280 leaves CheckNeutral
    // alone. No case switches CheckPhase1 off, because groupClicked falls back on it.
    switch (log.instrument) {
    case Instrument::Recorder6250:
        off(CheckPhase2), off(CheckPhase3), on(CheckNeutral), off(CheckTotal);
        break;
    case Instrument::ClampMeter582:
        off(CheckPhase2), off(CheckPhase3), off(CheckNeutral), off(CheckTotal);
        break;
    case Instrument::AnalyserLogStore:
        if (w == 2)
            off(CheckPhase2), off(CheckPhase3), on(CheckTotal);
        else if (w == 3)
            off(CheckPhase3), on(CheckTotal);
        else if (w == 4 || w == 6)
            off(CheckNeutral);
        else if (w == 5)
            off(CheckPhase2), off(CheckPhase3), off(CheckNeutral), on(CheckTotal);
        break;
    case Instrument::Logger6280:
        if (w == 0)
            activePower(CheckTotal);
        else if (w == 1 || w == 4)
            off(CheckNeutral), activePower(CheckTotal);
        else if (w == 2)
            off(CheckPhase2), off(CheckPhase3), off(CheckTotal);
        else if (w == 3)
            off(CheckPhase3), activePower(CheckTotal);
        break;
    default:
        break;
    }
    bool events = false;
    // Stops at the first timed kind that has a record. With none, the duration column would stand
    // empty.
    for (int tag = 0; tag < KindTagCount && !events; ++tag)
        events =
            FactsOf(std::uint8_t(tag)).timedEvent() && records.CountOfKind(std::uint8_t(tag)) > 0;
    if (!events)
        off(CheckDuration);
}

void SpreadsheetPage::NombrarChecksRejilla()
{
    const QStringList c = log_.channelCaptions ? log_.channelCaptions() : QStringList();
    // An index past the list gives an empty text, so a short or missing caption list still leaves
    // valid names.
    const auto at = [&](int i) { return i < c.size() ? c[i] : QString(); };
    const SheetLog log = log_.log ? log_.log() : SheetLog {};
    if (log.instrument == Instrument::Recorder6250) {
        for (int g = 0; g < 4; ++g)
            groups_[std::size_t(g)]->setText(at(g));
    } else {
        // Captions 0 to 2 and 8 to 10 are the two sets of voltage names, and 4 to 6 stand after
        // the slash. With deltaNames, group 1 becomes caption 9, " / " and caption 5; with
        // phaseAndLineVoltages it starts with captions 1 and 9.
        const bool deltaNames = NamesVoltagesPhaseToPhase(log.instrument, log.wiring);
        for (int g = 0; g < 3; ++g) {
            const QString voltage = log.phaseAndLineVoltages
                ? at(g) + QStringLiteral(", ") + at(8 + g)
                : at(deltaNames ? 8 + g : g);
            groups_[std::size_t(g)]->setText(voltage + QStringLiteral(" / ") + at(4 + g));
        }
        CheckNeutral->setText(at(3) + QStringLiteral(" / ") + at(7));
    }
    CheckTotal->setText(caption("CadenaTotal"));
}

// Works on the right view only, so column must lie beyond CaptionColumn. A column just shown is
// fitted at once, because fitColumns passes over hidden ones.
void SpreadsheetPage::setColumnShown(int column, bool shown)
{
    Rejilla->setColumnHidden(column, !shown);
    if (shown)
        fitColumns();
}

void SpreadsheetPage::fitColumns()
{
    // Room the views' cells and header sections take around their texts.
    const int cellPadding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    const int headPadding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    // Keeps the changes below from being taken for the user's own narrowing.
    fitting_ = true;
    for (int c = 0; c < ShownColumns; ++c) {
        QTableView* view = c <= CaptionColumn ? RejillaFija : Rejilla;
        if (view->isColumnHidden(c) || narrowed_[std::size_t(c)])
            continue;
        const QFontMetrics cells(view->font());
        // The head of the selected cell's column is drawn bold, and wider.
        QFont head = view->horizontalHeader()->font();
        head.setBold(true);
        int width = QFontMetrics(head).horizontalAdvance(gridHead(c)) + headPadding;
        // Only the rows on screen are measured. A column of 100 whose widest text needs 130 grows
        // to 130 and stays there when the next rows need 90, so columns do not jump about while
        // scrolling.
        for (int row = 0; row < model_->rowCount(); ++row)
            width = std::max(width, cells.horizontalAdvance(model_->cell(row, c)) + cellPadding);
        if (width > view->columnWidth(c))
            view->setColumnWidth(c, width);
    }
    fitting_ = false;
    // Exactly the two columns and the frame, so the left view has nothing to scroll sideways.
    RejillaFija->setFixedWidth(RejillaFija->columnWidth(TimeColumn) +
        RejillaFija->columnWidth(CaptionColumn) + 2 * RejillaFija->frameWidth());
}

// A value column shows only while both its group and its series are ticked, so ticking a group
// brings back just the ticked series.
void SpreadsheetPage::groupClicked(int group)
{
    const bool checked = groups_[std::size_t(group)]->isChecked();
    for (int s = 0; s < 3; ++s) {
        if (!checked)
            setColumnShown(ValueColumn(group, s), false);
        else if (series_[std::size_t(s)]->isChecked())
            setColumnShown(ValueColumn(group, s), true);
    }
    // Any group still ticked is enough; the fallback below is for the last one cleared.
    for (QCheckBox* g : groups_)
        if (g->isChecked())
            return;
    CheckPhase1->setChecked(true); // runs its handler: one group always stays
}

// The mirror of groupClicked, across the five groups. Clearing the last series ticks Avg again,
// which runs this handler once more.
void SpreadsheetPage::seriesClicked(int series)
{
    const bool checked = series_[std::size_t(series)]->isChecked();
    for (int g = 0; g < 5; ++g) {
        if (!checked)
            setColumnShown(ValueColumn(g, series), false);
        else if (groups_[std::size_t(g)]->isChecked())
            setColumnShown(ValueColumn(g, series), true);
    }
    for (QCheckBox* s : series_)
        if (s->isChecked())
            return;
    CheckAvg->setChecked(true);
}

std::int64_t SpreadsheetPage::position() const
{
    return grid_ ? grid_->scroll().position : 0;
}

void SpreadsheetPage::updateVisibleRows()
{
    const int header = Rejilla->horizontalHeader()->height();
    const int height = Rejilla->viewport()->height();
    // A row cut off at the bottom is not counted: 330 pixels give 20 rows. Before layout the
    // viewport may have no height, so the header's stands in, and the result is at least 1.
    visibleRows_ = std::max(1, (height > 0 ? height : header) / RowHeight);
}

// Copies the grid's scroll state to the bar. It uses grid_ unchecked, so callers must have passed
// ensureGrid.
void SpreadsheetPage::applyBarState()
{
    const SheetScroll& s = grid_->scroll();
    applyingBar_ = true;
    BarraRejilla->setEnabled(s.enabled);
    if (s.enabled) {
        BarraRejilla->setPageStep(int(s.page));
        BarraRejilla->setRange(0, int(std::max<std::int64_t>(0, s.maximum - s.page + 1)));
    }
    BarraRejilla->setValue(int(s.position));
    applyingBar_ = false;
}

// Row count, fill, model, widths and bar follow in this order, each using the result of the one
// before. Whatever changes the position or the filter has to end up here to be seen.
void SpreadsheetPage::RellenarRejilla()
{
    if (!ensureGrid())
        return;
    updateVisibleRows();
    SheetLog log = log_.log ? log_.log() : SheetLog {};
    const PageSheetTexts sheetTexts([this](std::string_view name) { return caption(name); });
    // Points to a local object, so log must not be kept beyond this call.
    log.texts = &sheetTexts;
    std::vector<SheetRow> rows;
    grid_->fill(*log_.records, log, visibleRows_, rows);
    model_->setRows(std::move(rows), visibleRows_);
    fitColumns();
    applyBarState();
}

// Moves the position to the first record from windowStart on, without filling; the caller does
// that.
void SpreadsheetPage::SincronizarRejilla(double windowStart)
{
    // With no records the start is not remembered, so a later refresh tries again.
    if (!ensureGrid() || log_.records->IsEmpty())
        return;
    const int first = log_.records->FirstIndexFrom(windowStart);
    grid_->scroll().position = grid_->positionOfRecord(*log_.records, std::uint32_t(first));
    syncedWindowStart_ = windowStart;
}

// True when the grid moved and was refilled. track is the wanted position for ScrollStep::Track.
bool SpreadsheetPage::BarraRejillaScroll(ScrollStep step, std::int64_t track)
{
    if (!ensureGrid())
        return false;
    SheetScroll& s = grid_->scroll();
    const std::int64_t target = ScrollTarget(s, step, track);
    // The bar may have been dragged to a value that leads nowhere new, so it is set back to the
    // real position without a refill.
    if (target == s.position) {
        applyBarState();
        return false;
    }
    s.position = target;
    RellenarRejilla();
    return true;
}

void SpreadsheetPage::BtnFilterClick()
{
    if (!ensureGrid())
        return;
    SpreadFilterDialog dialog(this);
    // The names of the main window's measurement list, kinds without one empty; a row listed
    // apart by its caption.
    dialog.load(*log_.filterMap, [&](FilterEntry entry) {
        const KindFacts& facts = FactsOf(entry.kind);
        // An entry for just one of a kind's two rows goes by that row's caption; the voltage row
        // has the first, the other caption2.
        if (entry.rows != FilterRows::All)
            return caption(entry.rows == FilterRows::Voltage ? facts.sheetLayout.caption
                                                             : facts.sheetLayout.caption2);
        if (!facts.named())
            return QString();
        QString name = caption(facts.nameKey);
        if (facts.nameFixed)
            name += QString::fromUtf8(facts.nameFixed);
        if (facts.nameSecondKey)
            name += caption(facts.nameSecondKey);
        return name;
    });
    // The dialog writes straight into the log's map on OK, so nothing is copied back here.
    dialog.setTarget(log_.filterMap);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A star on the button shows that at least one entry is hidden.
    bool all = true;
    for (const auto& [entry, shown] : *log_.filterMap)
        all = all && shown;
    BtnFilter->setProperty("filtered", !all);
    BtnFilter->setText(all ? SheetText("Filter") : SheetText("Filter") + QStringLiteral(" *"));
    // The grid has to learn of the new filter before the fill. The old position counted lines
    // under the old filter, so it returns to the top.
    grid_->filterChanged();
    grid_->scroll().position = 0;
    RellenarRejilla();
}

// Remembers which transient a double click would open. A row with any other caption clears the
// choice, while an empty cell in a transient's row leaves it alone.
void SpreadsheetPage::RejillaSelectCell(int row, int column)
{
    if (model_->cell(row, CaptionColumn) != caption("CadenaTransient")) {
        transientSelected_ = false;
        return;
    }
    const QString text = model_->cell(row, column);
    if (text.isEmpty())
        return;
    bool ok = false;
    // Takes what follows the last space: "Transient 12" gives 12. A text without a space is tried
    // whole, as lastIndexOf then gives -1.
    const int number = text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1).toInt(&ok);
    // The time and caption cells end in no number: the selection stays as it was.
    if (!ok)
        return;
    selectedTransient_ = number;
    transientSelected_ = true;
}

void SpreadsheetPage::RejillaDblClick()
{
    if (!transientSelected_)
        return;
    // Cleared before the callback runs, so one choice opens one transient.
    transientSelected_ = false;
    if (log_.openTransient)
        log_.openTransient(selectedTransient_);
}

// Turns the views' own keys and wheel into steps through the log. Returning true keeps an event
// from the view; false lets the view handle it as well.
bool SpreadsheetPage::eventFilter(QObject* watched, QEvent* event)
{
    const bool view = watched == Rejilla || watched == RejillaFija;
    const bool viewport = watched == Rejilla->viewport() || watched == RejillaFija->viewport();
    if (view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        ScrollStep step;
        switch (key->key()) {
        case Qt::Key_PageUp:
            step = ScrollStep::PageUp;
            break;
        case Qt::Key_PageDown:
            step = ScrollStep::PageDown;
            break;
        case Qt::Key_End:
            step = ScrollStep::Bottom;
            break;
        case Qt::Key_Home:
            step = ScrollStep::Top;
            break;
        case Qt::Key_Up:
            step = ScrollStep::LineUp;
            break;
        case Qt::Key_Down:
            step = ScrollStep::LineDown;
            break;
        case Qt::Key_C:
            // Copied on release, as the grid's own copy would on press.
            return key->modifiers() == Qt::ControlModifier;
        default:
            return false;
        }
        // A disabled bar means everything is on screen: nothing to scroll to.
        if (BarraRejilla->isEnabled())
            BarraRejillaScroll(step);
        // Taken even when nothing scrolls, or the view would move its current cell instead.
        return true;
    }
    if (view && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            const QModelIndex current = Rejilla->currentIndex();
            // Without a current cell the clipboard receives an empty text.
            QApplication::clipboard()->setText(
                current.isValid() ? model_->cell(current.row(), current.column()) : QString());
            return true;
        }
        return false;
    }
    if (viewport && event->type() == QEvent::MouseButtonDblClick) {
        // The first click has already made the cell current, so RejillaSelectCell has run by now.
        RejillaDblClick();
        return false;
    }
    if (viewport && event->type() == QEvent::Wheel) {
        if (!BarraRejilla->isEnabled())
            return true;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const bool down = wheel->angleDelta().y() < 0;
        // One line for each wheel event, however large its delta.
        BarraRejillaScroll(down ? ScrollStep::LineDown : ScrollStep::LineUp);
        // The selected row keeps to its record.
        const QModelIndex current = Rejilla->currentIndex();
        if (current.isValid()) {
            // A step down moves the records up, so current row 5 becomes 4. A row that would leave
            // the screen keeps its place. This comes after the refill, so RejillaSelectCell reads
            // the new texts.
            const int row = current.row() + (down ? -1 : 1);
            if (row >= 0 && row < model_->rowCount())
                Rejilla->setCurrentIndex(model_->index(row, current.column()));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SpreadsheetPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden page needs no rows yet; showEvent fills it later.
    if (!isVisible())
        return;
    const int before = visibleRows_;
    updateVisibleRows();
    // A height change within the same number of rows needs no refill.
    if (before != visibleRows_)
        RellenarRejilla();
}

void SpreadsheetPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The channel names may have changed while the page was hidden, so the boxes are named again
    // before the rows are filled.
    NombrarChecksRejilla();
    RefrescarRejilla();
}

void SpreadsheetPage::RefrescarRejilla()
{
    if (log_.windowStart) {
        const double start = log_.windowStart();
        // Moves only when the window start differs from the last one synchronised, so a refresh
        // does not undo the user's own scrolling. The stored value is the same double, which makes
        // the exact comparison sound.
        if (start != syncedWindowStart_)
            SincronizarRejilla(start);
    }
    RellenarRejilla();
}

} // namespace sheet
