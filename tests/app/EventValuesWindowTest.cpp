// Every dip and swell on Voltage and Current shows its value, in English and German, with the
// max/min values on and off, in a log window at the default size and in three tiled and
// cascaded: the max/min dot beside a triangle took the places that named it, and the value was
// left out (9 of 11 shown, 1 of 3 tiled).
#include "EventValuesLogs.h"
#include "MarksWindowTest.h"

#include "logfile/WzdWriter.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

double boxDistance(const QRectF& box, QPointF p)
{
    const double dx = std::max({ box.left() - p.x(), 0.0, p.x() - box.right() });
    const double dy = std::max({ box.top() - p.y(), 0.0, p.y() - box.bottom() });
    return std::hypot(dx, dy);
}

class EventValuesWindowTest : public MarksWindowTest {
protected:
    TVen* openValuesLog(const eventvalues::ValuesLog& spec)
    {
        LogDocument document;
        eventvalues::MakeValuesLog(spec, document);
        const QString path =
            TempPath() + QStringLiteral("/%1.wzd").arg(QString::fromStdString(spec.name));
        if (!logfile::SaveWzdFile(path.toStdString(), document))
            return nullptr;
        window.OpenFromCommandLine(path);
        QCoreApplication::processEvents();
        return logs.ActiveLog();
    }

    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    struct Triangle {
        const platform::ChartSeries* series;
        std::size_t index;
        QPointF at;
    };

    // The triangles a chart draws: of those in one pixel column the lowest dip and the highest
    // swell.
    static std::vector<Triangle> drawnTriangles(platform::Chart& chart)
    {
        std::vector<Triangle> out;
        const QRectF sight = QRectF(chart.plotRect()).adjusted(0, -1, 0, 0);
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& series = chart.series(s);
            const bool dip = series.title() == QStringLiteral("Dip");
            if (!series.isActive() || (!dip && series.title() != QStringLiteral("Swell")))
                continue;
            std::map<long, Triangle> columns;
            for (std::size_t i = 0; i < series.count(); ++i) {
                const QPointF at(chart.bottomAxis().pixelOf(series.x(i)),
                    chart.axis(series.verticalAxis()).pixelOf(series.y(i)));
                if (!sight.contains(at))
                    continue;
                const auto [it, fresh] =
                    columns.emplace(long(std::floor(at.x())), Triangle { &series, i, at });
                const double held = series.y(it->second.index);
                if (!fresh && (dip ? series.y(i) < held : series.y(i) > held))
                    it->second = { &series, i, at };
            }
            for (const auto& [column, triangle] : columns)
                out.push_back(triangle);
        }
        return out;
    }

    enum class Shown : bool { Every, Some };

    // Each triangle's value shows (or, for Some, each value shown stands), nearer its triangle
    // than any other and over none; the count of values checked.
    static int checkValues(TVen& log, const std::string& where, Shown shown = Shown::Every)
    {
        int checked = 0;
        const std::vector<platform::Chart*> charts = shownCharts(log, LogPage::VoltsAmps);
        for (std::size_t c = 0; c < charts.size(); ++c) {
            const std::vector<Triangle> triangles = drawnTriangles(*charts[c]);
            for (const Triangle& t : triangles) {
                const std::string what = where + ", chart " + std::to_string(c) + ", " +
                    t.series->title().toStdString() + " " + std::to_string(t.series->y(t.index));
                const std::optional<QRectF> box = t.series->markBox(t.index);
                EXPECT_TRUE(box.has_value() || shown == Shown::Some) << what << " shows no value";
                if (!box)
                    continue;
                ++checked;
                const double own = boxDistance(*box, t.at);
                for (const Triangle& other : triangles)
                    if (other.at != t.at) {
                        EXPECT_GT(boxDistance(*box, other.at), own) << what;
                        EXPECT_FALSE(box->contains(other.at)) << what;
                    }
            }
        }
        return checked;
    }

    // With the mouse over the first chart's left end, middle and right end: each chart's
    // read-out between its plot's sides, over no event value where the plot is twice as high
    // as the read-out.
    void checkReadouts(TVen& log, const std::string& where)
    {
        settle();
        const std::vector<platform::Chart*> charts = shownCharts(log, LogPage::VoltsAmps);
        ASSERT_FALSE(charts.empty()) << where;
        platform::Chart& over = *charts.front();
        QWidget* plot = over.childAt(over.plotRect().center());
        ASSERT_NE(plot, nullptr) << where;
        for (const double share : { 0.02, 0.5, 0.98 }) {
            const QRect rect = over.plotRect();
            const QPoint at(rect.left() + int(rect.width() * share), rect.center().y());
            QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(plot, &move);
            settle();
            for (std::size_t c = 0; c < charts.size(); ++c) {
                platform::Chart& chart = *charts[c];
                const std::string what =
                    where + ", chart " + std::to_string(c) + " at " + std::to_string(share);
                const platform::ChartSeries* readout = nullptr;
                for (int s = 0; s < chart.seriesCount(); ++s)
                    if (chart.series(s).title() == platform::kTitleMarca)
                        readout = &chart.series(s);
                ASSERT_NE(readout, nullptr) << what;
                const std::optional<QRectF> box = readout->markBox(0);
                ASSERT_TRUE(box.has_value()) << what;
                const QRectF plotRect(chart.plotRect());
                EXPECT_GE(box->left(), plotRect.left()) << what;
                EXPECT_LE(box->right(), plotRect.right()) << what;
                if (plotRect.height() < 2 * box->height())
                    continue;
                for (const Triangle& t : drawnTriangles(chart)) {
                    if (const std::optional<QRectF> value = t.series->markBox(t.index)) {
                        EXPECT_FALSE(value->intersects(*box))
                            << what << ": covers " << t.series->y(t.index);
                    }
                }
            }
        }
    }
};

TEST_P(EventValuesWindowTest, EveryDipAndSwellShowsItsValue)
{
    window.resize(1024, 700);
    window.show();
    std::vector<std::pair<std::string, TVen*>> opened;
    for (const eventvalues::ValuesLog& spec : eventvalues::ValuesLogs()) {
        TVen* log = openValuesLog(spec);
        ASSERT_NE(log, nullptr) << spec.name;
        ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps) << spec.name;
        opened.emplace_back(spec.name, log);
    }
    const auto checkEach = [&](const std::string& layout) {
        for (const auto& [name, log] : opened) {
            window.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(log->parentWidget()));
            settle();
            for (const bool marks : { true, false }) {
                if (window.ViewMaxMinValues->isChecked() != marks)
                    window.ViewMaxMinValues->trigger();
                settle();
                const std::string where = name + ", " + layout + (marks ? ", max/min on" : "");
                EXPECT_GE(checkValues(*log, where), 3) << where;
            }
        }
    };
    checkEach("default window");
    window.WindowsTileHoriz->trigger();
    checkEach("tiled one above the other");
    window.WindowsTileVert->trigger();
    checkEach("tiled side by side");
    window.WindowsCascade->trigger();
    checkEach("cascaded");
}

// A window dense with dips and swells, spread or gathered, on the logs of each instrument, at
// the default window and tiled: each value the placement shows still names its own triangle, as
// those placed anywhere a crowd leaves room must, however many are placed so.
TEST_P(EventValuesWindowTest, DenseWindowsShowValuesThatNameTheirTriangles)
{
    window.resize(1024, 700);
    window.show();
    for (const int count : { 30, 100 })
        for (const bool gathered : { false, true }) {
            closeLogs();
            settle();
            const std::vector<eventvalues::ValuesLog> specs {
                eventvalues::DenseLog(
                    "recorder", Instrument::Recorder6250, 0x09, 230, count, gathered),
                eventvalues::DenseLog(
                    "analyser", Instrument::AnalyserLogStore, 0xFF, 400, count, gathered),
                eventvalues::DenseLog("logger", Instrument::Logger6280, 0x0F, 230, count, gathered),
                eventvalues::DenseLog(
                    "clamp", Instrument::ClampMeter582, 0x01, 230, count, gathered),
            };
            std::vector<std::pair<std::string, TVen*>> opened;
            for (const auto& spec : specs) {
                TVen* log = openValuesLog(spec);
                ASSERT_NE(log, nullptr) << spec.name;
                if (log->IndiceHoja() != LogPage::VoltsAmps)
                    log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
                opened.emplace_back(spec.name, log);
            }
            const auto checkEach = [&](const std::string& layout) {
                for (const auto& [name, log] : opened) {
                    window.MdiArea->setActiveSubWindow(
                        qobject_cast<QMdiSubWindow*>(log->parentWidget()));
                    settle();
                    const std::string where = name + " with " + std::to_string(count) +
                        (gathered ? " gathered" : " spread") + ", " + layout;
                    EXPECT_GT(checkValues(*log, where, Shown::Some), 0) << where;
                }
            };
            checkEach("default window");
            window.WindowsTileHoriz->trigger();
            checkEach("tiled");
        }
}

// With the cursors on, each chart's read-out stands between its plot's sides and over no dip's
// or swell's value where the plot is high enough to leave them in sight: with three logs tiled
// side by side in a large window the read-outs stood 30-46 pixels past the plot's right side,
// and read-outs covered event values.
TEST_P(EventValuesWindowTest, ReadoutsLeaveTheValuesInSight)
{
    window.show();
    const std::vector<eventvalues::ValuesLog> specs = eventvalues::ValuesLogs();
    for (const QSize size : { QSize(1024, 700), QSize(1600, 1000) }) {
        window.resize(size);
        for (std::size_t target = 0; target < specs.size(); ++target) {
            // The log read is opened last, so that it is the active one.
            closeLogs();
            settle();
            TVen* log = nullptr;
            for (std::size_t k = 1; k <= specs.size(); ++k)
                log = openValuesLog(specs[(target + k) % specs.size()]);
            ASSERT_NE(log, nullptr);
            ASSERT_EQ(logs.ActiveLog(), log) << specs[target].name;
            if (!window.ViewCursors->isChecked())
                window.ViewCursors->trigger();
            ASSERT_TRUE(window.ViewCursors->isChecked());
            const std::string name = specs[target].name + " at " + std::to_string(size.width());
            checkReadouts(*log, name + ", default window");
            window.WindowsTileHoriz->trigger();
            checkReadouts(*log, name + ", tiled one above the other");
            window.WindowsTileVert->trigger();
            checkReadouts(*log, name + ", tiled side by side");
            window.WindowsCascade->trigger();
            checkReadouts(*log, name + ", cascaded");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventValuesWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
