#pragma once
// The page side of a log window: switching pages (the main window's shared tool bars, graph
// and channel boxes for the new page), the channel boxes of each page, redrawing the active
// page for the time window and the Voltage and Current page's options. Pages whose builders
// do not exist yet switch and show their controls with empty charts.
#include "charts/BuilderContext.h"
#include "charts/VoltageCurrent.h"
#include "logwindow/PageChrome.h"

#include <QObject>

#include <functional>

class TVen;
namespace platform {
class Chart;
}

class PageController : public QObject {
    Q_OBJECT
public:
    explicit PageController(TVen& window);
    ~PageController() override;

    // The shared controls as this window's active page set them last.
    PageChrome& chrome() { return chrome_; }
    const PageChrome& chrome() const { return chrome_; }
    // Called whenever the page changed the shared controls; the main window shows them.
    std::function<void(const PageChrome&)> chromeChanged;
    // The main window's texts and colour table; without them English texts and the panels'
    // own colours.
    const charts::BuilderTexts* texts = &charts::englishBuilderTexts();

    // After every change of the active page, and when the window becomes the active one.
    void CambiarPagina();
    // Copies the active page's series choice into the graph boxes, without redrawing.
    void RestaurarChecksPagina();
    // Rebuilds the active page for the current time window (nothing for an empty log).
    void RedibujarPagina();
    void RedibujarVoltsAmps();
    void RedibujarPower();
    void RedibujarEnergy();
    // A new time window: every page is built again at its next showing.
    void ClearDrawnPages();

    // The user changed a box of the main window (its new state is in chrome()).
    void GraphBoxClicked(int box);
    void CanalClick(int box);
    // The Voltage and Current page's options changed.
    void ClickCheckboxesVoltsAmps();

    // Channel boxes for a page from one chart panel's created and visible flags.
    void CanalesDesdePanel(int panel);
    void CanalesVoltsAmps();

    // What the builders read for `page` (its panel, the window's cache and choices).
    charts::BuilderContext builderContext(int page) const;
    charts::VoltsAmpsData voltsAmpsData() const;
    charts::VoltsAmpsOptions voltsAmpsOptions() const;
    void setVoltsAmpsOptions(const charts::VoltsAmpsOptions& options);

private:
    void applyLayout(int page);
    void mostrarBarrasGrafico();
    void seriesFromPage(int page);
    void drawOnFirstShowing(int page);
    void layoutPanel(int page);
    // Builds the created charts 0-3 (phases and system) of `page`'s panel; the first visible
    // one carries the legend.
    void buildSystemCharts(int page, const std::function<void(platform::Chart&, int, bool)>& build);
    void notify();

    TVen& window_;
    PageChrome chrome_;
    bool buildingOptions_ = false;
};

// Which of the window's series groups a page keeps its Max, Avg, Min, Events choice in; -1
// for pages without one.
int seriesGroupOfPage(int page);
