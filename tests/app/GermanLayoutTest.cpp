// What a German reader sees of the windows and dialogs, offscreen: every text whole, nothing
// pushed past the edge of its window.
#include "OpenLogMainWindowTest.h"
#include "TestPaths.h"

#include "charts/GraficosPanel.h"
#include "logwindow/SummarySheet.h"
#include "platform/chart/Chart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// German before the windows exist: they translate their texts when they are built.
struct GermanFirst {
    GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
};

class GermanLayoutTest : public GermanFirst, public OpenLogMainWindowTest { };

} // namespace

// The widest option bar (Harmonics) once widened the page control of every page.
TEST_F(GermanLayoutTest, PagesStayInsideAWindowThatIsNotMaximised)
{
    window.resize(1024, 700);
    window.show();
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    QCoreApplication::processEvents();
    const int room = window.MdiArea->viewport()->width();
    EXPECT_LE(log->HojaPestanyas->minimumSizeHint().width(), room);
    for (const int page : { LogPage::Summary, LogPage::VoltsAmps, LogPage::NuevosArmonicos,
             LogPage::VoltsAmps }) {
        log->HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        EXPECT_FALSE(window.MdiArea->horizontalScrollBar()->isVisible()) << name;
        QWidget* sheet = log->sheet(page);
        const QRect shown = sheet->rect().translated(sheet->mapTo(window.MdiArea->viewport(), QPoint()));
        EXPECT_LE(shown.right(), room) << name;
        for (platform::Chart* chart : sheet->findChildren<platform::Chart*>())
            if (chart->isVisible()) {
                EXPECT_LE(chart->geometry().right(), sheet->width()) << name;
            }
    }
}
