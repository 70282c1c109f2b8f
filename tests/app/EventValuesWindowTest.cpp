// Every dip and swell on Voltage and Current shows its value, and every interruption its
// duration, in English and German, with the max/min values on and off, in a log window at the
// default size and in three tiled and cascaded: the max/min dot beside a triangle took the
// places that named it, and the value was left out (9 of 11 shown, 1 of 3 tiled); a transient's
// diamond, which names nothing, kept a value from the free room beside its triangle.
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

    // The log's frame is the active child, as a click on it makes it; the commands of the View
    // menu act on that one.
    void activate(TVen& log, const std::string& where)
    {
        QWidget* frame = &log;
        while (frame && !qobject_cast<QMdiSubWindow*>(frame))
            frame = frame->parentWidget();
        window.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
        settle();
        ASSERT_EQ(logs.ActiveLog(), &log) << where;
    }

    // View > Max/Min values on or off, and the active log's charts showing them or not.
    void showMaxMin(TVen& log, bool on, const std::string& where)
    {
        if (window.ViewMaxMinValues->isChecked() != on)
            window.ViewMaxMinValues->trigger();
        settle();
        int marks = 0;
        for (platform::Chart* chart : shownCharts(log, LogPage::VoltsAmps))
            for (int s = 0; s < chart->seriesCount(); ++s)
                marks += isMaxMinMark(chart->series(s));
        EXPECT_EQ(marks > 0, on) << where;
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

    // The durations of the interruptions whose middle stands over the plot: each shows.
    static int checkDurations(platform::Chart& chart, const std::string& where)
    {
        int checked = 0;
        const QRectF plot(chart.plotRect());
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& series = chart.series(s);
            if (series.title() != QStringLiteral("LabelDuracion"))
                continue;
            for (std::size_t i = 0; i < series.count(); ++i) {
                const double x = chart.bottomAxis().pixelOf(series.x(i));
                if (x < plot.left() || x > plot.right())
                    continue;
                EXPECT_TRUE(series.markBox(i).has_value())
                    << where << ": the duration " << series.label(i).toStdString()
                    << " shows no box";
                ++checked;
            }
        }
        return checked;
    }

    // A value read in a max/min value's box is that value's own number at that point: "Min
    // 284.515" says a dip's 284.515 on its dot, never another figure.
    static void checkCarrier(platform::Chart& chart, const platform::ChartSeries& values,
        std::size_t index, const QRectF& box, const std::string& what)
    {
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& carrier = chart.series(s);
            if (!isMaxMinMark(carrier) || carrier.markBox(0) != box)
                continue;
            const double value = values.y(index);
            EXPECT_NEAR(carrier.y(0), value, 1e-6 * std::max(1.0, std::abs(value)))
                << what << " in another's box";
            EXPECT_EQ(carrier.verticalAxis(), values.verticalAxis()) << what;
            EXPECT_LE(std::abs(chart.bottomAxis().pixelOf(carrier.x(0)) -
                          chart.bottomAxis().pixelOf(values.x(index))),
                0.5)
                << what;
        }
    }

    // Each triangle's value shows (or, for Some, each value shown stands), nearer its triangle
    // than any other and over none, and each duration shows; the count of values and durations
    // checked.
    static int checkValues(TVen& log, const std::string& where, Shown shown = Shown::Every)
    {
        int checked = 0;
        const std::vector<platform::Chart*> charts = shownCharts(log, LogPage::VoltsAmps);
        for (std::size_t c = 0; c < charts.size(); ++c) {
            if (shown == Shown::Every)
                checked += checkDurations(*charts[c], where + ", chart " + std::to_string(c));
            const std::vector<Triangle> triangles = drawnTriangles(*charts[c]);
            for (const Triangle& t : triangles) {
                const std::string what = where + ", chart " + std::to_string(c) + ", " +
                    t.series->title().toStdString() + " " + std::to_string(t.series->y(t.index));
                const std::optional<QRectF> box = t.series->markBox(t.index);
                EXPECT_TRUE(box.has_value() || shown == Shown::Some) << what << " shows no value";
                if (!box)
                    continue;
                checkCarrier(*charts[c], *t.series, t.index, *box, what);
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
            activate(*log, name + ", " + layout);
            for (const bool marks : { true, false }) {
                const std::string where = name + ", " + layout + (marks ? ", max/min on" : "");
                showMaxMin(*log, marks, where);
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

// A delta analyser log beside two recorder logs, active, at the default window and tiled: the
// dips at the plot's left edge on the Min dots, the interruption's duration beside them and the
// dip beside a transient's diamond all show.
TEST_P(EventValuesWindowTest, EveryValueAndDurationOfADeltaLogShows)
{
    window.resize(1024, 700);
    window.show();
    const std::vector<eventvalues::ValuesLog> specs = eventvalues::ValuesLogs();
    for (const eventvalues::ValuesLog& spec : { specs[0], specs[2] })
        ASSERT_NE(openValuesLog(spec), nullptr) << spec.name;
    TVen* delta = openValuesLog(eventvalues::DeltaLog());
    ASSERT_NE(delta, nullptr);
    ASSERT_EQ(delta->IndiceHoja(), LogPage::VoltsAmps);
    const auto check = [&](const std::string& layout) {
        activate(*delta, layout);
        for (const bool marks : { true, false }) {
            const std::string where = "delta, " + layout + (marks ? ", max/min on" : "");
            showMaxMin(*delta, marks, where);
            // Five values and the duration.
            EXPECT_EQ(checkValues(*delta, where), 6) << where;
        }
    };
    check("default window");
    window.WindowsTileVert->trigger();
    check("tiled side by side");
    window.WindowsTileHoriz->trigger();
    check("tiled one above the other");
    window.WindowsCascade->trigger();
    check("cascaded");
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
                    activate(*log, name);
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
