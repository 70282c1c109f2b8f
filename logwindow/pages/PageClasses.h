#pragma once

#include <memory>

class PageController;

namespace pages {

class LogWindowPage;

// The page object of page `index`: its own class where it has one, else the plain page.
std::unique_ptr<LogWindowPage> MakePage(PageController& pages, int index);

} // namespace pages
