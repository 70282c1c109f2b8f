// Max/min values on the event pages as their own navigation steps through the items: First,
// Previous, Next and Last and a number picked in the event box draw another item, and its
// marks are the ones the option asks for, in English and German, on the logs of every
// instrument that has those pages.
#include "EventPagesLogs.h"
#include "MarksWindowTest.h"

#include "charts/CursorReadout.h"
#include "charts/MaxMinMarks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace event_page_marks {

class EventPageMarksTest : public MarksWindowTest {
protected:
    // Marks on any chart of the window.
    static int marksInWindow(TVen& log)
    {
        int n = 0;
        for (const charts::GraficosPanel& panel : log.Panels)
            for (const auto& chart : panel.Graficos)
                if (chart)
                    for (int s = 0; s < chart->seriesCount(); ++s)
                        n += isMaxMinMark(chart->series(s));
        return n;
    }

    // Every mark stands on a point of a shown series of its chart.
    static void expectOnShownPoints(TVen& log, int page, const std::string& where)
    {
        if (Pages[std::size_t(page)].panel < 0)
            return;
        for (platform::Chart* chart : shownCharts(log, page))
            for (int m = 0; m < chart->seriesCount(); ++m) {
                const platform::ChartSeries& mark = chart->series(m);
                if (!isMaxMinMark(mark))
                    continue;
                bool onPoint = false;
                for (int s = 0; s < chart->seriesCount() && !onPoint; ++s) {
                    const platform::ChartSeries& source = chart->series(s);
                    if (isMaxMinMark(source) || !source.isActive())
                        continue;
                    for (std::size_t j = 0; j < source.count() && !onPoint; ++j)
                        onPoint = source.x(j) == mark.x(0) &&
                            float(source.y(j)) == float(mark.y(0));
                }
                EXPECT_TRUE(onPoint) << where << ": " << mark.label(0).toStdString();
            }
    }

    TVen* openEventLog(const eventlogs::EventLog& made)
    {
        LogDocument document;
        eventlogs::MakeEventLog(made, document);
        return openDocument(document);
    }

    // What the page shows of its item: the title of its first chart, the size of a screen.
    static QString itemShown(TVen& log, int page)
    {
        if (page == LogPage::Screens)
            return log.BitmapPantalla ? QStringLiteral("%1x%2")
                                            .arg(log.BitmapPantalla->pixmap().width())
                                            .arg(log.BitmapPantalla->pixmap().height())
                                      : QString();
        const std::vector<platform::Chart*> charts = shownCharts(log, page);
        return charts.empty() ? QString() : charts.front()->title();
    }

};

enum class Step { First, Previous, Next, Last, Pick };

TEST_P(EventPageMarksTest, EveryStepOfAnEventPageShowsTheMarksTheOptionAsks)
{
    const struct {
        Step step;
        int pick; // the item a pick chooses
        const char* name;
    } steps[] = { { Step::Last, 0, "Last" }, { Step::First, 0, "First" }, { Step::Next, 0, "Next" },
        { Step::Next, 0, "Next" }, { Step::Previous, 0, "Previous" },
        { Step::Pick, 1, "number 2" }, { Step::Pick, 0, "number 1" } };
    for (const eventlogs::EventLog& made : eventlogs::EventLogs()) {
        TVen* log = openEventLog(made);
        ASSERT_NE(log, nullptr) << made.name;
        for (const int page : made.pages) {
            // Pages the marks are made on must show some: a step that drew the item anew
            // without them, or a rule that finds none of its series, shows a bare item.
            const bool marked = charts::markRuleOfPage(page).has_value();
            for (const bool on : { true, false }) {
                // The option is switched where it can be, on a page of trends.
                log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
                if (window.ViewMaxMinValues->isChecked() != on)
                    window.ViewMaxMinValues->trigger();
                log->HojaPestanyas->setCurrentIndex(page);
                ASSERT_EQ(log->IndiceHoja(), page) << made.name;
                // Each item is drawn as itself, and again the same when stepped back to.
                std::map<int, QString> drawn;
                QComboBox* box = window.CBNumGrafica;
                ASSERT_EQ(box->count(), eventlogs::kItems)
                    << made.name << " " << Pages[std::size_t(page)].sheetName;
                for (const auto& [step, pick, name] : steps) {
                    const std::string where = made.name + " " +
                        Pages[std::size_t(page)].sheetName + (on ? " on, " : " off, ") + name;
                    int expected = pick;
                    if (step == Step::Pick) {
                        box->setCurrentIndex(pick);
                        Q_EMIT box->activated(pick);
                    } else {
                        QAction* button = std::array { window.BotonPrimerEvento,
                            window.BotonEventoAnterior, window.BotonEventoSiguiente,
                            window.BotonUltimoEvento }[std::size_t(step)];
                        // A button that cannot step is off: the item stays.
                        expected = log->EventItemsOf(page).shown;
                        if (button->isEnabled()) {
                            expected = EventNavigationIndex(
                                int(step), box->currentIndex(), box->count());
                            button->trigger();
                        }
                    }
                    QCoreApplication::processEvents();
                    ASSERT_EQ(log->EventItemsOf(page).shown, expected) << where;
                    const QString item = itemShown(*log, page);
                    EXPECT_FALSE(item.isEmpty()) << where;
                    EXPECT_EQ(drawn.emplace(expected, item).first->second, item) << where;
                    for (const auto& [other, shownThen] : drawn) {
                        if (other != expected) {
                            EXPECT_NE(shownThen, item) << where << " and item " << other + 1;
                        }
                    }
                    EXPECT_EQ(window.ViewMaxMinValues->isChecked(), on) << where;
                    const std::vector<Mark> shown = marksOn(*log, page);
                    if (!on) {
                        EXPECT_EQ(marksInWindow(*log), 0) << where;
                        continue;
                    }
                    expectOnShownPoints(*log, page, where);
                    EXPECT_EQ(!shown.empty(), marked) << where;
                    // The marks are what switching the option off and on for this item gives.
                    if (window.ViewMaxMinValues->isEnabled()) {
                        window.ViewMaxMinValues->trigger();
                        window.ViewMaxMinValues->trigger();
                        EXPECT_EQ(marksOn(*log, page), shown) << where;
                    }
                }
                // Back on a page of trends the option holds as it did.
                log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
                EXPECT_EQ(!marksOn(*log, LogPage::VoltsAmps).empty(), on)
                    << made.name << " " << Pages[std::size_t(page)].sheetName;
            }
        }
        closeLogs();
        QCoreApplication::processEvents();
    }
}

// With the cursors on, a read-out shown on an event page stays through every step: the steps
// drew the item anew without it, and it came back only with the next click.
TEST_P(EventPageMarksTest, ReadoutsStayThroughTheSteps)
{
    const auto readouts = [](TVen& log, int page) {
        int n = 0;
        for (platform::Chart* chart : shownCharts(log, page))
            for (int s = 0; s < chart->seriesCount(); ++s)
                n += chart->series(s).title() == platform::kTitleMarca;
        return n;
    };
    for (const eventlogs::EventLog& made : eventlogs::EventLogs()) {
        TVen* log = openEventLog(made);
        ASSERT_NE(log, nullptr) << made.name;
        for (const int page : made.pages) {
            if (!charts::hasReadout(page) || Pages[std::size_t(page)].panel < 0)
                continue;
            log->HojaPestanyas->setCurrentIndex(page);
            if (!window.ViewCursors->isChecked())
                window.ViewCursors->trigger();
            const std::vector<platform::Chart*> charts = shownCharts(*log, page);
            ASSERT_FALSE(charts.empty()) << made.name;
            platform::Chart& over = *charts.front();
            QWidget* plot = over.childAt(over.plotRect().center());
            ASSERT_NE(plot, nullptr) << made.name;
            const QPoint at = over.plotRect().center();
            QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(plot, &move);
            QCoreApplication::processEvents();
            const int shown = readouts(*log, page);
            const std::string where = made.name + " " + Pages[std::size_t(page)].sheetName;
            ASSERT_GT(shown, 0) << where;
            for (QAction* button : { window.BotonUltimoEvento, window.BotonEventoAnterior,
                     window.BotonPrimerEvento, window.BotonEventoSiguiente }) {
                ASSERT_TRUE(button->isEnabled()) << where;
                button->trigger();
                QCoreApplication::processEvents();
                EXPECT_EQ(readouts(*log, page), shown)
                    << where << " after " << button->text().toStdString();
            }
        }
        if (window.ViewCursors->isChecked())
            window.ViewCursors->trigger();
        closeLogs();
        QCoreApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventPageMarksTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace event_page_marks
