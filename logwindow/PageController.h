#pragma once
// The page side of a log window: one page object per page of the page table, and the dispatch
// to the active one when the page changes, the main window's boxes change or the time window
// moves. The controller keeps the main window's shared controls as the active page set them.
#include "charts/BuilderContext.h"
#include "logview/PageTable.h"
#include "logview/PageTabs.h"
#include "logwindow/PageChrome.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

struct RecordSurvey;
class TVen;
namespace pages {
class LogWindowPage;
}

class PageController : public QObject {
    Q_OBJECT
public:
    explicit PageController(TVen& window);
    ~PageController() override;

    TVen& window() const { return window_; }
    pages::LogWindowPage& page(int index) const { return *pages_[std::size_t(index)]; }

    // The shared controls as this window's active page set them last.
    PageChrome& chrome() { return chrome_; }
    const PageChrome& chrome() const { return chrome_; }
    // Called whenever the page changed the shared controls; the main window shows them.
    std::function<void(const PageChrome&)> chromeChanged;
    void notify();
    // The main window's texts and colour table; without them English texts and the panels'
    // own colours.
    const charts::BuilderTexts* texts = &charts::englishBuilderTexts();

    // After every change of the active page, and when the window becomes the active one.
    void CambiarPagina();
    // Copies the active page's series choice into the graph boxes, without redrawing.
    void RestaurarChecksPagina();
    // Rebuilds the active page for the current time window (nothing for an empty log).
    void RedibujarPagina();
    // Rebuilds `page` (its current item, on an event page) and lays it out; while the max/min
    // marks are on they are made again for what it drew. Every road that draws a page anew
    // outside a command that switches the marks off around it ends here.
    void redrawPage(int page);
    // Runs `draw`, which draws `page` anew, and shows the read-outs it took off with the series
    // again where the cursors stay: a step to another item showed none until the next click.
    void keepingReadouts(int page, const std::function<void()>& draw);
    // View > Legend: the legend of every chart of every page shows or goes at once, also on
    // pages already drawn for this time window, which a page change does not draw again.
    void ShowLegends(bool on);
    // A new time window: every page is built again at its next showing.
    void ClearDrawnPages();
    // After a log is read: every page's options as its records allow.
    void EnableOptions(
        const RecordCountArray& counts, Instrument instrument, const TabChoices& tabs);
    // The user's band over samples [first, last] on a page whose time axis counts samples.
    void ZoomSamples(int page, int first, int last);
    // Restore zoom on such a page: every sample again; false on any other page.
    bool RestoreSampleZoom(int page);
    // After the survey of a freshly read log: every page's charts.
    void CreateCharts();
    // Once a freshly read log's charts, tabs and options are set: each page's first item.
    void ShowFirstItems();
    // Each page keeps what it needs of the survey of a freshly read log.
    void Surveyed(const RecordSurvey& survey);

    // The user changed a box of the main window (its new state is in chrome()).
    void GraphBoxClicked(int box);
    void CanalClick(int box);

    // Channel boxes for a page from one chart panel's created and visible flags.
    void CanalesDesdePanel(int panel);
    // Fits the page's charts to its sheet.
    void layoutPanel(int page);

    // What the builders read for `page` (its panel, the window's cache and choices).
    charts::BuilderContext builderContext(int page) const;

private:
    void applyLayout(int page);
    void drawOnFirstShowing(int page);
    // The max/min marks made again for the window's charts, while they are on.
    void marksFollow();

    TVen& window_;
    PageChrome chrome_;
    std::array<std::unique_ptr<pages::LogWindowPage>, LogPage::Count> pages_;
};

// Which of the window's series groups a page keeps its Max, Avg, Min, Events choice in; -1
// for pages without one.
int seriesGroupOfPage(int page);
