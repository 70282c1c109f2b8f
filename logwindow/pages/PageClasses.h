#pragma once
// Each page's class is made where it is written: the page's own source defines
// MakePageOf<its LogPage value>, and the window makes every page of the table through it.
#include "logview/PageTable.h"

#include <memory>

class PageController;

namespace pages {

class LogWindowPage;

template<int Page> std::unique_ptr<LogWindowPage> MakePageOf(PageController& pages);

// The page object of page `index`.
std::unique_ptr<LogWindowPage> MakePage(PageController& pages, int index);

} // namespace pages
