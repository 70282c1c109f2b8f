/*
 * Lets the user pick a parameter, phase, series and harmonic order, and shows the matching
 * statistics as grids and a histogram. Setters take in the log, the time window and the texts;
 * RellenarCBParam then fills the parameter box, and choosing a parameter sets up the boxes after
 * it. The selection handlers meet in MostrarEstadisticas, which turns the boxes into a ValueQuery,
 * gets the figures from figuresOf and fills the grids and the chart. Item 0 of each filled box is
 * a prompt, so the entry behind an item has the item's number minus one.
 */
#include "stats/StatsPage.h"

#include "charts/BuilderTexts.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "stats/core/PageFigures.h"
#include "stats/core/StatsRows.h"
#include "stats/core/StatsUnits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <libintl.h>

#include <algorithm>

namespace stats {

// The main window's captions where it has them, the English ones elsewhere.
class StatsPage::Texts final : public StatsTexts {
public:
    // Borrowed, and null until setTexts sets it. Users of texts_ get this same object, so changing
    // the pointer reaches them without handing out new texts.
    const charts::BuilderTexts* builder = nullptr;

    std::string caption(std::string_view name) const override
    {
        // The English caption serves both when there is no builder and when the builder answers
        // with an empty text.
        if (builder) {
            const QString text = builder->text(name);
            if (!text.isEmpty())
                return text.toStdString();
        }
        return englishCaption(name);
    }
    std::string line(std::string_view list, int index) const override
    {
        if (builder) {
            const QString text = builder->line(list, index);
            if (!text.isEmpty())
                return text.toStdString();
        }
        return englishLine(list, index);
    }
};

namespace {

constexpr int kRowHeight = 18;
constexpr int kSummaryRows = 12;
constexpr int kExtremeRows = 6; // a header and five places

// Makes a read-only table of two columns that never scrolls: its fixed size is the sum of columns,
// rows and frame. Each cell gets its item here, which setCell relies on.
QTableWidget* grid(int rows, int firstWidth, int secondWidth, QWidget* parent)
{
    auto* t = new QTableWidget(rows, 2, parent);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setColumnWidth(0, firstWidth);
    t->setColumnWidth(1, secondWidth);
    for (int r = 0; r < rows; ++r) {
        t->setRowHeight(r, kRowHeight);
        for (int c = 0; c < 2; ++c)
            t->setItem(r, c, new QTableWidgetItem);
    }
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setFixedSize(
        firstWidth + secondWidth + 2 * t->frameWidth(), rows * kRowHeight + 2 * t->frameWidth());
    return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text)
{
    // item() gives null for a cell that was never filled, so this works only on tables made by
    // grid() and for rows within their size.
    t->item(row, column)->setText(text);
}

QLabel* boldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The page's own texts, through the program's catalogue.
QString formText(const char* english)
{
    // dgettext hands back the English text itself when the catalogue has no translation, so the
    // result is usable either way. The catalogue's texts must be UTF-8.
    return QString::fromUtf8(dgettext("lumarix", english));
}

QComboBox* combo(int width, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedWidth(width);
    return box;
}

} // namespace

// Builds all widgets once; later calls only refill them. kindList and kind are kept as references
// and must outlive the page. No builder is set yet, so the captions made here are the English ones
// until setTexts.
StatsPage::StatsPage(std::vector<std::uint8_t>& kindList, std::uint8_t& kind, QWidget* parent)
    : QWidget(parent), kindList_(kindList), kind_(kind), texts_(std::make_unique<Texts>())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 1, 2, 1);
    CBParam = combo(217, bar);
    CBPhase = combo(192, bar);
    CBPhase->setMaxVisibleItems(9);
    CBPhase->setEnabled(false);
    CBSeries = combo(192, bar);
    CBSeries->setEnabled(false);
    CBHarmOrder = combo(192, bar);
    BotonShowStatistics = new QPushButton(bar);
    QFont bold = BotonShowStatistics->font();
    bold.setBold(true);
    BotonShowStatistics->setFont(bold);
    BotonShowStatistics->setEnabled(false);
    BotonShowStatistics->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {
             CBParam, CBPhase, CBSeries, CBHarmOrder, BotonShowStatistics })
        barLayout->addWidget(w);
    barLayout->addStretch();
    outer->addWidget(bar);

    auto* body = new QHBoxLayout;
    auto* scroll = ScrollBoxStatistics = new QScrollArea(this);
    scroll->setFixedWidth(300);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(4, 4, 4, 4);
    // Wide enough for a date and a long time in the desktop's font.
    RejillaStatistics = grid(kSummaryRows, 110, 160, column);
    RejillaMaxs = grid(kExtremeRows, 160, 110, column);
    RejillaMins = grid(kExtremeRows, 160, 110, column);
    // This order fixes the indexes in labels_: 0 for the summary, 1 for the highest and 2 for the
    // lowest values. The titles set further down depend on it.
    for (QTableWidget* t : { RejillaStatistics, RejillaMaxs, RejillaMins }) {
        labels_.push_back(boldLabel(column));
        columnLayout->addWidget(labels_.back());
        columnLayout->addWidget(t);
    }
    columnLayout->addStretch();
    // The scroll area takes ownership of the column and sizes it from its layout, so the layout is
    // filled first.
    scroll->setWidget(column);
    body->addWidget(scroll);
    GrStatistics = new platform::Chart(this);
    GrStatistics->legend().setVisible(false);
    GrStatistics->leftAxis().setAutomatic(false);
    body->addWidget(GrStatistics, 1);
    outer->addLayout(body, 1);

    // The order of these items is the series numbering: query() subtracts one, making Minimum 0,
    // Average 1 and Maximum 2.
    CBSeries->addItems({ caption("CadenaSelectSeries"), formText("Minimum"), formText("Average"),
        formText("Maximum") });
    CBHarmOrder->addItem(caption("T_SelectHarmOrder"));
    CBParam->addItem(caption("CadenaSelectParameter"));
    BotonShowStatistics->setText(formText("Show statistics"));
    labels_[0]->setText(formText("Summary"));
    labels_[1]->setText(formText("Upper extreme values"));
    labels_[2]->setText(formText("Lower extreme values"));

    // The activated signal comes only from a user's choice, not from setCurrentIndex. Code can
    // therefore set several boxes in a row without a redraw for each, but must call the handlers
    // itself.
    connect(CBParam, &QComboBox::activated, this, [this] { CBParamSelect(true); });
    connect(CBPhase, &QComboBox::activated, this, [this] { CBPhaseSelect(true); });
    connect(CBSeries, &QComboBox::activated, this, [this] { CBSeriesSelect(); });
    connect(CBHarmOrder, &QComboBox::activated, this, [this] { CBSeriesSelect(); });
    connect(
        BotonShowStatistics, &QPushButton::clicked, this, [this] { BotonShowStatisticsClick(); });
}

// Defined here because the header only declares Texts, and destroying the unique_ptr needs the
// complete class.
StatsPage::~StatsPage() = default;

QString StatsPage::caption(std::string_view name) const
{
    return QString::fromStdString(texts_->caption(name));
}

// Rewords only the two prompts at once. The phase and parameter lists keep their old wording until
// setLog and RellenarCBParam fill them again.
void StatsPage::setTexts(const charts::BuilderTexts* texts)
{
    texts_->builder = texts;
    // The prompts made before the reader's texts came; the other lists are filled anew.
    CBSeries->setItemText(0, caption("CadenaSelectSeries"));
    CBHarmOrder->setItemText(0, caption("T_SelectHarmOrder"));
}

// Keeps the raw config and records pointers, so both must stay alive while the page can draw. The
// parameter box still lists the earlier log until RellenarCBParam runs.
void StatsPage::setLog(LogInputs inputs)
{
    log_ = std::move(inputs);
    CBPhase->clear();
    CBPhase->addItem(caption("CadenaSelectPhase"));
    for (int c = 0; c < 8; ++c)
        CBPhase->addItem(QString::fromStdString(log_.channelCaptions[std::size_t(c)]));
    CBPhase->setCurrentIndex(0);
}

// Only stores the limits; the grids and the chart follow at the next MostrarEstadisticas.
void StatsPage::setTimeWindow(double start, double end)
{
    windowStart_ = start;
    windowEnd_ = end;
}

// Fills the box, kindList_ and unitList_ in step: item i belongs to entry i - 1 of both lists, so
// item 3 has kind and unit number 2. Nothing may be added to one without the others. Call it after
// setLog; without a counter or a configuration only the prompt remains.
void StatsPage::RellenarCBParam()
{
    kindList_.clear();
    unitList_.clear();
    CBParam->clear();
    CBParam->addItem(caption("CadenaSelectParameter"));
    if (log_.count && log_.config) {
        // The 200 ms voltages of a log that takes them between lines are its phase-to-phase
        // RMS voltages, unless it holds records of those.
        const bool medidaPhaseToPhase =
            log_.phaseToPhaseWiring && log_.count(RMSVoltPhPh::KindTag, CountSide::All) == 0;
        // unitList_ keeps views, not copies, so the unit texts have to outlive this loop's
        // entries.
        for (const ParameterEntry& e : parameterList(log_.count, medidaPhaseToPhase, *texts_)) {
            CBParam->addItem(QString::fromStdString(e.text));
            kindList_.push_back(e.kind);
            unitList_.push_back(e.unit);
        }
    }
    CBParam->setCurrentIndex(0);
    CBSeries->setCurrentIndex(0);
    CBPhase->setCurrentIndex(0);

    static constexpr std::string_view kSummaryCaptions[] = { "CadenaFrom", "CadenaToSinEspacio",
        "CadenaMaximumValue", "CadenaAt", "CadenaMinimumValue", "CadenaAt", "", "",
        "Cadena5Percentile", "Cadena95Percentile", "Cadena85a110", "Cadena90a110" };
    // The captions stand in the row order of summaryRows, whose texts MostrarEstadisticas writes
    // beside them by the same index. A change of order has to be made in both places.
    for (int r = 0; r < kSummaryRows; ++r) {
        setCell(RejillaStatistics, r, 0, caption(kSummaryCaptions[r]));
        setCell(RejillaStatistics, r, 1, {});
    }
    // Rows 6 and 7 show symbols, so they are written after the loop, over what it put there.
    setCell(RejillaStatistics, 6, 0, QStringLiteral("\u00B5"));
    setCell(RejillaStatistics, 7, 0, QStringLiteral("s"));
    for (QTableWidget* t : { RejillaMaxs, RejillaMins }) {
        setCell(t, 0, 0, caption("CadenaDateTime"));
        setCell(t, 0, 1, caption("CadenaValue"));
    }
}

// Sets the shared kind and lets prepareSelectors decide what the other boxes offer. With byUser
// false it leaves the drawing to the caller. On the prompt item the kind and the other boxes stay
// as they were, and a redraw empties the page.
void StatsPage::CBParamSelect(bool byUser)
{
    const int i = CBParam->currentIndex();
    if (i >= 1 && std::size_t(i - 1) < kindList_.size() && log_.records && log_.config) {
        kind_ = kindList_[std::size_t(i - 1)];
        SelectorContext c;
        c.texts = texts_.get();
        c.channelCaptions = log_.channelCaptions;
        c.pageFlag = log_.pageFlag;
        c.instrumentType = log_.config->instrumentType;
        c.appMode = log_.config->appMode;
        c.wiring = log_.config->Topol;
        c.phaseToPhaseWiring = log_.phaseToPhaseWiring;
        c.rmsPhaseToNeutralNames = log_.rmsPhaseToNeutralNames;
        const qz::vector& records = *log_.records;
        // Only the first record of the kind is looked at, and its channel mask stands for the
        // whole log. If there is none, firstRecordMask keeps its initial value.
        for (std::uint32_t r = 0; r < records.Count(); ++r) {
            if (records.Item(r).kindTag == kind_) {
                c.firstRecordMask =
                    ChannelsOfRecord(c.instrumentType, records.Get(r)->channelMask);
                break;
            }
        }
        // Must come before applyPlan, which shows the box again only for a plan with orders.
        // query() goes by this visibility, so a box left showing would carry an order into a
        // parameter that has none.
        CBHarmOrder->hide();
        applyPlan(prepareSelectors(kind_, CBParam->currentText().toStdString(), c));
    }
    if (byUser)
        MostrarEstadisticas();
}

// An unset field of the plan leaves its box as it is. The phase list is refilled before the phase
// item is applied, because that item counts in the new list.
void StatsPage::applyPlan(const SelectorPlan& plan)
{
    if (plan.phases) {
        CBPhase->clear();
        CBPhase->addItem(caption("CadenaSelectPhase"));
        for (const PhaseEntry& p : *plan.phases)
            CBPhase->addItem(QString::fromStdString(p.text));
        // Picks the first real phase; with the prompt alone, -1 leaves the box blank.
        CBPhase->setCurrentIndex(CBPhase->count() > 1 ? 1 : -1);
    }
    // Keeps the item within the list: with a prompt and three phases, a wanted item 5 becomes 3.
    if (plan.phaseItem)
        CBPhase->setCurrentIndex(std::min(*plan.phaseItem, CBPhase->count() - 1));
    if (plan.phaseEnabled)
        CBPhase->setEnabled(*plan.phaseEnabled);
    if (plan.seriesItem)
        CBSeries->setCurrentIndex(*plan.seriesItem);
    if (plan.seriesEnabled)
        CBSeries->setEnabled(*plan.seriesEnabled);
    if (!plan.orders.empty()) {
        CBHarmOrder->clear();
        CBHarmOrder->addItem(caption("T_SelectHarmOrder"));
        for (int n : plan.orders)
            CBHarmOrder->addItem(QStringLiteral("H%1").arg(n));
        CBHarmOrder->setCurrentIndex(1);
        CBHarmOrder->show();
    }
}

// Some kinds fix the series once a phase is chosen, and the preset then decides whether the user
// may change it. Otherwise the box is just enabled and keeps its item. This reads kind_, so
// CBParamSelect has to run first.
void StatsPage::CBPhaseSelect(bool byUser)
{
    if (CBParam->currentIndex() > 0 && CBPhase->currentIndex() > 0 && log_.config) {
        if (const auto preset =
                seriesAfterPhase(kind_, log_.config->instrumentType, log_.config->appMode)) {
            CBSeries->setCurrentIndex(preset->item);
            CBSeries->setEnabled(preset->enabled);
        } else {
            CBSeries->setEnabled(true);
        }
    }
    if (byUser)
        MostrarEstadisticas();
}

// Serves the harmonic order box too, since query() reads both boxes afresh.
void StatsPage::CBSeriesSelect()
{
    MostrarEstadisticas();
}

void StatsPage::BotonShowStatisticsClick()
{
    MostrarEstadisticas();
}

// Works from the shown texts, not the item number: applyPlan gives the phase box a different list
// per parameter, so the same item can mean different channels.
int StatsPage::IndiceFaseEstadisticas() const
{
    return phaseSlot(
        CBPhase->currentText().toStdString(), CBParam->currentText().toStdString(), kind_, *texts_);
}

// Dereferences the configuration, so call it only after the checks in MostrarEstadisticas.
ValueQuery StatsPage::query() const
{
    ValueQuery q;
    q.kind = kind_;
    q.slot = IndiceFaseEstadisticas();
    // Average is item 2 and gives series 1; the prompt gives -1.
    q.series = CBSeries->currentIndex() - 1;
    // isVisibleTo(this) asks whether the box was hidden within the page, so it also works while
    // the page itself is not on screen. A text without an order gives -1.
    if (CBHarmOrder->isVisibleTo(this))
        q.order = orderFromText(CBHarmOrder->currentText().toStdString()).value_or(-1);
    q.instrumentType = log_.config->instrumentType;
    q.appMode = log_.config->appMode;
    return q;
}

// Starts at row 1, because row 0 holds the column headers written by RellenarCBParam.
void StatsPage::emptyExtremeRows()
{
    for (QTableWidget* t : { RejillaMaxs, RejillaMins })
        for (int r = 1; r < kExtremeRows; ++r)
            for (int c = 0; c < 2; ++c)
                setCell(t, r, c, {});
}

void StatsPage::emptyPage()
{
    emptyExtremeRows();
    GrStatistics->clearSeries();
    GrStatistics->setTitle({});
    GrStatistics->bottomAxis().setTitle({});
    // Column 0 keeps its captions; only the values go.
    for (int r = 0; r < kSummaryRows; ++r)
        setCell(RejillaStatistics, r, 1, {});
    GrStatistics->replot();
}

// Redraws everything from the current state of the boxes. The check for a parameter, records and
// configuration protects query() and figuresOf, which dereference the log without asking again.
void StatsPage::MostrarEstadisticas()
{
    emptyExtremeRows();
    if (CBParam->currentIndex() < 1 || !log_.records || !log_.config) {
        emptyPage();
        return;
    }
    // Refers into shown_, so it holds only until the next call of figuresOf.
    const PageFigures& figures = figuresOf(query());
    const StatisticsResult& result = figures.statistics;

    QString title = CBParam->currentText();
    if (CBPhase->currentIndex() > 0)
        title += QStringLiteral("  -  ") + CBPhase->currentText();
    if (CBSeries->currentIndex() > 0)
        title += QStringLiteral("  -  ") + CBSeries->currentText();
    GrStatistics->setTitle(title);
    GrStatistics->leftAxis().setTitle(caption("CadenaNumberOfEvents"));
    const std::size_t item = std::size_t(CBParam->currentIndex() - 1);
    // An item without a unit entry falls back to an empty unit.
    const UnitChoice unit =
        unitChoice(item < unitList_.size() ? unitList_[item] : std::string_view());

    const auto rows = summaryRows(result, windowStart_, windowEnd_, unit.unit, formats_);
    for (int r = 0; r < kSummaryRows; ++r)
        setCell(RejillaStatistics, r, 1, QString::fromStdString(rows[std::size_t(r)]));
    drawHistogram(result, QString::fromStdString(unit.axisTitle));

    // The five places go to rows 1 to 5, below the header.
    for (auto [t, table] : { std::pair { RejillaMaxs, &figures.extremes.highest },
             std::pair { RejillaMins, &figures.extremes.lowest } }) {
        const auto texts = extremeRows(*table, formats_);
        for (int r = 0; r < 5; ++r) {
            setCell(t, r + 1, 0, QString::fromStdString(texts[std::size_t(r)].time));
            setCell(t, r + 1, 1, QString::fromStdString(texts[std::size_t(r)].value));
        }
    }
}

// Recomputes only when something the result depends on has changed. The record count is compared
// as well as the address, since a list can grow in place. The stored value list is emptied after
// computing, so callers must use the histogram, summary and extremes, not collected.values.
const PageFigures& StatsPage::figuresOf(const ValueQuery& query)
{
    const double reference = bandReference(*log_.config);
    const qz::vector& records = *log_.records;
    const bool same = shown_ && shown_->query == query && shown_->start == windowStart_ &&
        shown_->end == windowEnd_ && shown_->reference == reference &&
        shown_->records == &records && shown_->count == records.Count();
    if (!same) {
        shown_ = Shown { query, windowStart_, windowEnd_, reference, &records, records.Count(),
            pageFigures(records, query, windowStart_, windowEnd_, reference) };
        // Of the values collected, the page shows only their extremes: the memory goes.
        std::vector<double>().swap(shown_->figures.statistics.collected.values);
    }
    return shown_->figures;
}

void StatsPage::drawHistogram(const StatisticsResult& result, const QString& axisTitle)
{
    GrStatistics->clearSeries();
    GrStatistics->bottomAxis().setTitle(axisTitle);
    const Histogram& h = result.histogram;
    // Without bars there is no front or back to take the axis range from, so the earlier range
    // stays.
    if (h.bars.empty()) {
        GrStatistics->replot();
        return;
    }
    platform::ChartSeries& bars = GrStatistics->addSeries(platform::SeriesKind::Bars);
    bars.setColor(QColor(255, 255, 0));
    bars.setMarksVisible(false);
    bars.setShowInLegend(false);
    bars.setBarWidthPercent(100);
    std::vector<double> x;
    std::vector<double> y;
    std::int64_t highest = 0;
    for (const Bar& b : h.bars) {
        x.push_back(b.x);
        y.push_back(double(b.count));
        highest = std::max(highest, b.count);
    }
    bars.setData(std::move(x), std::move(y));
    // Leaves a tenth of headroom: a highest count of 50 gives an axis up to 55.
    GrStatistics->leftAxis().setMinMax(0, double(highest) * 1.1);
    GrStatistics->bottomAxis().setAutomatic(false);
    // One bar width is added at each end so that the outer bars are not cut: bars from 10 to 20
    // with width 1 give 9 to 21.
    GrStatistics->bottomAxis().setMinMax(h.bars.front().x - h.width, h.bars.back().x + h.width);
    GrStatistics->bottomAxis().setIncrement(h.width);
    GrStatistics->replot();
}

// The order matters: the parameter refills the phase box, and the phase may preset the series, so
// Average is set last and wins. Both handlers get false, and only CBSeriesSelect draws, so the
// page is computed once.
void StatsPage::MostrarEstadisticasPorDefecto()
{
    if (CBParam->count() < 2)
        return;
    CBParam->setCurrentIndex(1);
    CBParamSelect(false);
    CBPhase->setCurrentIndex(CBPhase->count() > 1 ? 1 : -1);
    CBPhaseSelect(false);
    CBSeries->setCurrentIndex(2);
    CBSeriesSelect();
}

} // namespace stats
