#include "logwindow/pages/PageClasses.h"

#include "logwindow/pages/LogWindowPage.h"

#include <array>
#include <utility>

namespace pages {

namespace {

using Factory = std::unique_ptr<LogWindowPage> (*)(PageController&);

template<std::size_t... P>
constexpr std::array<Factory, sizeof...(P)> factories(std::index_sequence<P...>)
{
    return { &MakePageOf<int(P)>... };
}

// A row without its page's MakePageOf fails to link.
constexpr auto kFactories = factories(std::make_index_sequence<LogPage::Count>());

} // namespace

std::unique_ptr<LogWindowPage> MakePage(PageController& pages, int index)
{
    return kFactories[std::size_t(index)](pages);
}

} // namespace pages
