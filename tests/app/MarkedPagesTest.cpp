// Max/min values on every page that gets them, in English and German: each shown chart with a
// series of values carries its marks, whatever the series' titles read in the language, and
// every option of the page that draws its charts anew leaves the marks the option asks for.
#include "MarksWindowTest.h"

#include "charts/MaxMinMarks.h"
#include "logwindow/PageController.h"
#include "logwindow/pages/LogWindowPage.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QAbstractButton>
#include <QAction>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace marked_pages {

using MarkedPagesTest = MarksWindowTest;

// Each mark stands on a series its page's rule names, at that series' greatest or smallest
// value (the earliest of equal ones), in the series' colour (red and green on Harmonics), and
// each series the rule names has its marks.
TEST_P(MarkedPagesTest, EveryShownChartOfAMarkedPageCarriesMarks)
{
    using Placed = std::tuple<QString, double, double, QRgb>;
    std::set<int> covered;
    forEachMarkedPage(markedLogs(), [&](TVen& log, int page, const std::string& where) {
        const charts::MarkRule rule = *charts::markRuleOfPage(page);
        const std::vector<platform::Chart*> charts = shownCharts(log, page);
        ASSERT_FALSE(charts.empty()) << where;
        for (std::size_t c = 0; c < charts.size(); ++c) {
            std::multiset<Placed> expected;
            std::multiset<Placed> marks;
            int values = 0;
            for (int s = 0; s < charts[c]->seriesCount(); ++s) {
                const platform::ChartSeries& series = charts[c]->series(s);
                if (isMaxMinMark(series)) {
                    marks.insert({ series.title(), series.x(0), series.y(0),
                        series.color().rgb() });
                    continue;
                }
                if (!series.isActive() || series.count() == 0 ||
                    platform::isReservedSeriesTitle(series.title()))
                    continue;
                ++values;
                const charts::MarkRequest request = charts::marksForRole(rule, series.role());
                for (const bool superior : { true, false }) {
                    if (!(superior ? request.superior : request.inferior))
                        continue;
                    std::optional<std::size_t> at;
                    for (std::size_t i = 0; i < series.count(); ++i) {
                        const double y = series.y(i);
                        if (std::isfinite(y) &&
                            (!at || (superior ? y > series.y(*at) : y < series.y(*at))))
                            at = i;
                    }
                    if (!at)
                        continue;
                    const QColor colour = page != LogPage::NuevosArmonicos ? series.color()
                        : superior                                        ? QColor(255, 0, 0)
                                                                          : QColor(0, 128, 0);
                    expected.insert({ superior ? platform::kTitleSuperior
                                               : platform::kTitleInferior,
                        series.x(*at), double(float(series.y(*at))), colour.rgb() });
                }
            }
            EXPECT_GT(values, 0) << where << " chart " << c;
            EXPECT_GE(marks.size(), 1u) << where << " chart " << c;
            EXPECT_EQ(marks, expected) << where << " chart " << c;
        }
        covered.insert(page);
    });
    const std::span<const int> marked = charts::markedPages();
    EXPECT_EQ(covered, std::set<int>(marked.begin(), marked.end()));
}

// The marks after an option's click are what switching the option off and on there gives.
TEST_P(MarkedPagesTest, EveryOptionOfAMarkedPageKeepsTheMarksTheOptionAsks)
{
    forEachMarkedPage(markedLogs(), [&](TVen& log, int page, const std::string& where) {
        QWidget* bar = log.PageControl->page(page).optionBar();
        if (!bar)
            return;
        for (QAbstractButton* control : bar->findChildren<QAbstractButton*>()) {
            if (!control->isVisible() || !control->isEnabled())
                continue;
            const std::string what = where + " " + control->objectName().toStdString();
            control->click();
            QCoreApplication::processEvents();
            ASSERT_TRUE(window.ViewMaxMinValues->isChecked()) << what;
            const auto shown = marksOn(log, page);
            window.ViewMaxMinValues->trigger();
            window.ViewMaxMinValues->trigger();
            EXPECT_EQ(marksOn(log, page), shown) << what;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, MarkedPagesTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace marked_pages
