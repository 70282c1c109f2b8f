#pragma once
// Which chart panel of a log window serves which page, and how many charts it stacks.
#include "logview/PageTable.h"
#include "logview/RecordSurvey.h"

namespace charts {

inline constexpr int kPageCount = LogPage::Count;
inline constexpr int kPanelCount = PanelCount;
inline constexpr int kChartsPerPanel = 8;

// Panel index 0-14 of page 0-20; -1 for pages without a panel.
int panelOfPage(int page);

// Charts a page's panel uses: 8, 4 on the Harmonics page, 1 on the single-chart pages,
// 0 without a panel.
int chartsOfPage(int page);

} // namespace charts
