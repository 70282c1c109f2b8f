// Every dip and swell on Voltage and Current shows its value, in English and German, with the
// max/min values on and off, in a log window at the default size and in three tiled and
// cascaded: the max/min dot beside a triangle took the places that named it, and the value was
// left out (9 of 11 shown, 1 of 3 tiled).
#include "EventValuesLogs.h"
#include "MarksWindowTest.h"

#include "logfile/WzdWriter.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

    // Each triangle's value shows, nearer its triangle than any other and over none; the count
    // of triangles checked.
    static int checkValues(TVen& log, const std::string& where)
    {
        int checked = 0;
        const std::vector<platform::Chart*> charts = shownCharts(log, LogPage::VoltsAmps);
        for (std::size_t c = 0; c < charts.size(); ++c) {
            const std::vector<Triangle> triangles = drawnTriangles(*charts[c]);
            for (const Triangle& t : triangles) {
                const std::string what = where + ", chart " + std::to_string(c) + ", " +
                    t.series->title().toStdString() + " " + std::to_string(t.series->y(t.index));
                ++checked;
                const std::optional<QRectF> box = t.series->markBox(t.index);
                EXPECT_TRUE(box.has_value()) << what << " shows no value";
                if (!box)
                    continue;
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

INSTANTIATE_TEST_SUITE_P(Languages, EventValuesWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
