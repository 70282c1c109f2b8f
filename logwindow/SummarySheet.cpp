/*
 * Builds the Summary page and keeps its grids and text fields working. The constructor lays out
 * five grids from one table of specifications and puts the three text fields beside them, all in a
 * scroll area. A fill replaces the grid cells and then sizes each grid to its content, since the
 * grids have no scroll bars of their own. Printed texts that differ from the shown ones are
 * attached to the cells afterwards. An event filter on the text fields turns focus and mouse
 * events into signals.
 */
#include "logwindow/SummarySheet.h"

#include "logwindow/PageControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct GridSpec {
    const char* group;
    const char* caption;
    const char* grid;
    int titleWidth;
    int valueWidth;
    bool enabled;
};

// The order must match the summary grid indexes: the constructor and fill use one index for the
// specification, the group box, the grid and its rows.
constexpr GridSpec kGrids[summary::GridCount] = {
    { "GBInstInfo", "Instrument Information", "RejillaInstInfo", 160, 200, true },
    { "GBSoftwareInfo", "Software Information", "RejillaSoftwareInfo", 160, 200, false },
    { "GBMeasSummary", "Measurement Summary", "RejillaMeasSummary", 160, 200, true },
    { "GBRecSummary", "Recording Summary", "RejillaRecSummary", 220, 100, true },
    { "GBEventsSummary", "Events Summary", "RejillaEventsSummary", 230, 100, true },
};

QTableWidget* MakeGrid(const GridSpec& spec, QGroupBox* group)
{
    auto* grid = new QTableWidget(0, 2, group);
    grid->setObjectName(QString::fromLatin1(spec.grid));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->setColumnWidth(0, spec.titleWidth);
    grid->setColumnWidth(1, spec.valueWidth);
    // The scroll bars are off, so the fixed width must hold both columns and the frame on each
    // side: 160 + 200 gives 360 px plus two frame widths.
    grid->setFixedWidth(spec.titleWidth + spec.valueWidth + 2 * grid->frameWidth());
    grid->setEnabled(spec.enabled);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(grid);
    return grid;
}

void fitColumns(QTableWidget& grid, const GridSpec& spec)
{
    // The designed widths, or more where a translation or a value needs it: never a cut text.
    const QFontMetrics metrics(grid.font());
    // Starts from the designed widths, not the present ones, so a column widened by one fill can
    // narrow again at the next. A text 180 px wide in a 160 px column makes it 192 px.
    int widths[2] = { spec.titleWidth, spec.valueWidth };
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (const QTableWidgetItem* item = grid.item(r, c))
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(item->text()) + 12);
    grid.setColumnWidth(0, widths[0]);
    grid.setColumnWidth(1, widths[1]);
    grid.setFixedWidth(widths[0] + widths[1] + 2 * grid.frameWidth());
}

} // namespace

SummarySheet::SummarySheet(QWidget* parent) : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* columns = new QGridLayout(body);
    std::array<QGroupBox*, summary::GridCount> groups {};
    for (int i = 0; i < summary::GridCount; ++i) {
        const GridSpec& spec = kGrids[i];
        groups[std::size_t(i)] = new QGroupBox(PageText(spec.caption), body);
        groups[std::size_t(i)]->setObjectName(QString::fromLatin1(spec.group));
        grids_[std::size_t(i)] = MakeGrid(spec, groups[std::size_t(i)]);
    }
    measGroup_ = groups[summary::MeasSummary];
    // Identity and measurement on the left, the counts on the right.
    columns->addWidget(groups[summary::InstInfo], 0, 0);
    columns->addWidget(groups[summary::SoftwareInfo], 1, 0);
    // Spans two rows, as the recordings grid does, so that the groups of the two columns need not
    // line up row by row. The texts take rows 0 to 3 of the third column, and the empty row 4
    // takes the spare height.
    columns->addWidget(groups[summary::MeasSummary], 2, 0, 2, 1);
    columns->addWidget(groups[summary::RecSummary], 0, 1, 2, 1);
    columns->addWidget(groups[summary::EventsSummary], 2, 1);

    auto* general = new QGroupBox(PageText("General Information"), body);
    general->setObjectName(QStringLiteral("GBGeneralInfo"));
    auto* texts = new QVBoxLayout(general);
    EditRecLoc = new QLineEdit(general);
    EditRecLoc->setObjectName(QStringLiteral("EditRecLoc"));
    EditRecLoc->setMaxLength(75);
    EditClient = new QLineEdit(general);
    EditClient->setObjectName(QStringLiteral("EditClient"));
    EditClient->setMaxLength(75);
    MemoNotes = new QPlainTextEdit(general);
    MemoNotes->setObjectName(QStringLiteral("MemoNotes"));
    // A long note wraps at the box's edge; its lines stay the lines the user typed.
    MemoNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The focus event arrives at the memo itself, the mouse events at its viewport, so both are
    // watched.
    MemoNotes->installEventFilter(this);
    // The memo's mouse goes to its viewport.
    for (QWidget* field :
        std::initializer_list<QWidget*> { EditRecLoc, EditClient, MemoNotes->viewport() })
        field->installEventFilter(this);
    texts->addWidget(new QLabel(PageText("Recording location"), general));
    texts->addWidget(EditRecLoc);
    texts->addWidget(new QLabel(PageText("Client"), general));
    texts->addWidget(EditClient);
    texts->addWidget(new QLabel(PageText("Notes"), general));
    texts->addWidget(MemoNotes, 1);
    columns->addWidget(general, 0, 2, 4, 1);
    columns->setColumnStretch(2, 1);
    columns->setRowStretch(4, 1);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void SummarySheet::fill(const summary::SummaryTables& tables)
{
    for (int i = 0; i < summary::GridCount; ++i) {
        QTableWidget* grid = grids_[std::size_t(i)];
        const summary::Grid& rows = tables.grids[std::size_t(i)];
        // A smaller row count deletes the surplus items, and setItem below deletes the item it
        // replaces. No printed text of an earlier fill survives.
        grid->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c,
                    new QTableWidgetItem(
                        QString::fromStdString(rows[std::size_t(r)][std::size_t(c)])));
        // Every row must fit without a scroll bar: 10 rows of 20 px in a 1 px frame make 202 px.
        const int rowsHeight = grid->verticalHeader()->defaultSectionSize() * grid->rowCount();
        grid->setFixedHeight(rowsHeight + 2 * grid->frameWidth());
        fitColumns(*grid, kGrids[i]);
    }
}

// Must follow fill, which makes fresh items without a printed text. An item gets the role only
// where the printed text differs, so a cell without it prints as shown.
void SummarySheet::setPrintedTexts(const summary::SummaryTables& printed)
{
    for (int i = 0; i < summary::GridCount; ++i) {
        QTableWidget* grid = grids_[std::size_t(i)];
        const summary::Grid& rows = printed.grids[std::size_t(i)];
        // The shorter of the two row counts limits the loop, so tables of different length leave
        // the surplus rows alone.
        for (int r = 0; r < std::min(grid->rowCount(), int(rows.size())); ++r)
            for (int c = 0; c < 2; ++c) {
                QTableWidgetItem* item = grid->item(r, c);
                const QString text = QString::fromStdString(rows[std::size_t(r)][std::size_t(c)]);
                if (item && item->text() != text)
                    item->setData(PrintedTextRole, text);
            }
    }
}

// Knows the memo by its viewport, where its mouse events arrive. The memo itself gives 0, so its
// focus event never counts as a press.
int SummarySheet::fieldOf(const QObject* watched) const
{
    if (watched == EditRecLoc)
        return 1;
    if (watched == EditClient)
        return 2;
    return watched == MemoNotes->viewport() ? 3 : 0;
}

bool SummarySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MemoNotes && event->type() == QEvent::FocusOut)
        Q_EMIT notesLeft();
    const int field = fieldOf(watched);
    // The press is reported but still reaches the field, which places its cursor. Qt sends a press
    // before a double click, so a double click emits textPressed first.
    if (field != 0 && event->type() == QEvent::MouseButtonPress)
        Q_EMIT textPressed(field);
    if (field != 0 && event->type() == QEvent::MouseButtonDblClick) {
        // In place of the word selection: the whole text.
        Q_EMIT textDoubleClicked(field);
        // Keeps the event from the field, whose own handling would select one word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
