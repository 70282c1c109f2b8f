/*
 * Carries out Cut, Copy, Paste, Undo and Select All on the Summary texts and copies the active
 * page as a picture. The constructor ties the menu actions to the click methods, and an opening
 * menu or the log window's signal has the items enabled or greyed first. Text commands go through
 * summaryField, which finds the target widget again at each use, so nothing is kept about a log
 * window that may close. Copy branches on the active page: text, screen pixmap, or a picture
 * measured by PagePictureSize and painted by DrawPagePicture, two methods that must agree on the
 * layout.
 */
#include "app/EditCommands.h"

#include "app/LogOpeningMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "charts/GraficosPanel.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartPicture.h"
#include "stats/StatsPage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace {

// Runs `act` on the Summary text as the line edit or the memo it is.
template<typename Act> void onField(QWidget* field, Act act)
{
    // `act` is a generic lambda compiled for both widget types, so it may call only what QLineEdit
    // and QPlainTextEdit share. qobject_cast gives null for a null field, so without a chosen text
    // nothing happens.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        act(*line);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        act(*memo);
}

QString fieldText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    // A null or other widget reads as an empty text, which is what greys Cut and Copy when no
    // field is chosen.
    auto* memo = qobject_cast<QPlainTextEdit*>(field);
    return memo ? memo->toPlainText() : QString();
}

bool clipboardHoldsText()
{
    // Qt may return null here when the clipboard cannot be read, hence the test before hasText.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

EditCommands::EditCommands(TVP& mainWindow, LogOpeningMainWindow& logs)
    : QObject(&mainWindow), vp_(mainWindow), logs_(logs)
{
    // aboutToShow comes before the menu is drawn, so the items already have their new state when
    // the user sees them.
    for (QMenu* menu : { vp_.MenuEdit, vp_.PopupMenuSummary })
        connect(menu, &QMenu::aboutToShow, this, &EditCommands::MenuEditClick);
    connect(&logs_, &LogOpeningMainWindow::SummaryEditPressed, this, &EditCommands::MenuEditClick);
    for (QAction* cut : { vp_.EditCut, vp_.SummaryCut })
        connect(cut, &QAction::triggered, this, &EditCommands::EditCutClick);
    for (QAction* copy : { vp_.EditCopy, vp_.SummaryCopy, vp_.CopyToClipboard })
        connect(copy, &QAction::triggered, this, &EditCommands::EditCopyClick);
    for (QAction* paste : { vp_.EditPaste, vp_.SummaryPaste })
        connect(paste, &QAction::triggered, this, &EditCommands::EditPasteClick);
    connect(vp_.SummaryUndo, &QAction::triggered, this,
        [this] { onField(summaryField(), [](auto& field) { field.undo(); }); });
    connect(vp_.SummarySelectAll, &QAction::triggered, this,
        [this] { onField(summaryField(), [](auto& field) { field.selectAll(); }); });
}

QWidget* EditCommands::summaryField() const
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return nullptr;
    // The number must be 1, 2 or 3 to name a text; another value, such as 0, gives null and the
    // text commands do nothing.
    switch (vp_.SummaryEditFocus) {
    case 1:
        return window->EditRecLoc;
    case 2:
        return window->EditClient;
    case 3:
        return window->MemoNotes;
    default:
        return nullptr;
    }
}

// Sets each Edit item together with its pop-up twin so the two menus cannot disagree.
// CopyToClipboard, which also triggers EditCopyClick, keeps its own state.
void EditCommands::setEditItems(bool cut, bool copy, bool paste)
{
    vp_.EditCut->setEnabled(cut);
    vp_.SummaryCut->setEnabled(cut);
    vp_.EditCopy->setEnabled(copy);
    vp_.SummaryCopy->setEnabled(copy);
    vp_.EditPaste->setEnabled(paste);
    vp_.SummaryPaste->setEnabled(paste);
}

void EditCommands::MenuEditClick()
{
    TVen* window = logs_.ActiveLog();
    // On the other pages the items keep the state they had.
    if (!window || window->IndiceHoja() != LogPage::Summary)
        return;
    // The whole text counts here, not the selection: Cut and Copy are enabled for a filled field
    // with nothing selected.
    const bool hasText = !fieldText(summaryField()).isEmpty();
    setEditItems(hasText, hasText, clipboardHoldsText());
}

void EditCommands::EditCutClick()
{
    onField(summaryField(), [](auto& field) { field.cut(); });
    // Set without asking the field or the clipboard; MenuEditClick works the states out again when
    // a menu next opens on the Summary page.
    setEditItems(false, false, true);
}

void EditCommands::EditPasteClick()
{
    if (!clipboardHoldsText()) {
        ShowMessageBox(
            vp_.Text("CadenaClipboardDoesNot"), QStringLiteral("Lumarix"), QMessageBox::Critical);
        return;
    }
    onField(summaryField(), [](auto& field) { field.paste(); });
}

void EditCommands::EditCopyClick()
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    const int page = window->IndiceHoja();
    if (page == LogPage::Summary) {
        onField(summaryField(), [](auto& field) { field.copy(); });
        setEditItems(true, true, true);
        return;
    }
    if (page == LogPage::Screens) {
        const QPixmap screen =
            window->BitmapPantalla ? window->BitmapPantalla->pixmap() : QPixmap();
        // Without a screen bitmap the clipboard keeps what it held, instead of being overwritten
        // by an empty image.
        if (!screen.isNull())
            QGuiApplication::clipboard()->setPixmap(screen);
        return;
    }
    platform::copyPicture(PagePictureSize(*window, page),
        [window, page](QPainter& painter) { DrawPagePicture(*window, page, painter); });
}

QSize EditCommands::PagePictureSize(TVen& window, int page)
{
    switch (page) {
    // Summary and Screens have no size here because EditCopyClick serves them itself before it
    // asks for one.
    case LogPage::Summary:
    case LogPage::Spreadsheet:
    case LogPage::PowerUnbalance:
    case LogPage::RVC:
    case LogPage::Screens:
        return {};
    case LogPage::Statistics: {
        // The grid area and the histogram side by side, as high as the histogram.
        const stats::StatsPage* statistics = window.Statistics;
        if (!statistics || !statistics->GrStatistics || !statistics->ScrollBoxStatistics)
            return {};
        // A grid area 300 wide beside a histogram of 500 by 400 gives 800 by 400; a taller grid
        // area is cut off at the histogram's height.
        return { statistics->ScrollBoxStatistics->width() + statistics->GrStatistics->width(),
            statistics->GrStatistics->height() };
    }
    case LogPage::DipsSwells: {
        // The chart above its table.
        const DipsSwellsSheet* sheet = window.DipsSwells;
        if (!sheet || !sheet->GrDipsSwells || !sheet->ScrollBoxDipsSwells)
            return {};
        // A chart of 600 by 300 over a table 100 high gives 600 by 400.
        return { sheet->GrDipsSwells->width(),
            sheet->GrDipsSwells->height() + sheet->ScrollBoxDipsSwells->height() };
    }
    default:
        // The range is tested before Pages is indexed, and a negative panel number ends here,
        // before panelOf is asked for that page.
        if (page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0)
            return {};
        return window.panelOf(page).pictureSize();
    }
}

// Precondition: PagePictureSize gave a non-empty size for the same page. The widget pointers it
// tests for null are used here without a test.
void EditCommands::DrawPagePicture(TVen& window, int page, QPainter& painter)
{
    if (page == LogPage::Statistics) {
        stats::StatsPage& statistics = *window.Statistics;
        // The histogram starts where the grid area ends, the same sum as in PagePictureSize;
        // change both together.
        const int left = statistics.ScrollBoxStatistics->width();
        statistics.ScrollBoxStatistics->render(&painter, QPoint(0, 0));
        statistics.GrStatistics->render(painter,
            QRect(left, 0, statistics.GrStatistics->width(), statistics.GrStatistics->height()));
    } else if (page == LogPage::DipsSwells) {
        DipsSwellsSheet& sheet = *window.DipsSwells;
        const int top = sheet.GrDipsSwells->height();
        sheet.GrDipsSwells->render(painter, QRect(0, 0, sheet.GrDipsSwells->width(), top));
        sheet.ScrollBoxDipsSwells->render(&painter, QPoint(0, top));
    } else {
        window.panelOf(page).drawPicture(painter);
    }
}
