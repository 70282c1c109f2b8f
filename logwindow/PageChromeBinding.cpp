#include "logwindow/PageChromeBinding.h"

#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

constexpr std::array<const char*, GraphBoxCount> kGraphBoxes { "MaximumGraph", "AverageGraph",
    "MinimumGraph", "EventsGraph" };
// In the order of charts::ChannelBox.
constexpr std::array<const char*, charts::ChannelBoxCount> kChannelBoxes { "Canal1", "Canal2",
    "Canal3", "Canal4", "Canal5", "Canal6", "Canal7", "Canal8", "Canal12", "Canal23", "Canal31" };
constexpr std::array<const char*, charts::ChannelBoxCount> kChannelItems { "ViewChannels1",
    "ViewChannels2", "ViewChannels3", "ViewChannels4", "ViewChannels5", "ViewChannels6",
    "ViewChannels7", "ViewChannels8", "ViewChannels12", "ViewChannels23", "ViewChannels31" };
template<class T> T* named(QWidget& main, const char* name)
{
    return main.findChild<T*>(QString::fromLatin1(name));
}

void setBox(QCheckBox* box, QAction* item, const BoxState& state)
{
    if (box) {
        const QSignalBlocker quiet(box);
        box->setChecked(state.checked);
        box->setEnabled(state.enabled);
    }
    if (item) {
        const QSignalBlocker quiet(item);
        item->setChecked(state.checked);
        item->setEnabled(state.enabled);
    }
}

void enable(QWidget& main, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        if (auto* item = named<QAction>(main, name))
            item->setEnabled(on);
}

void show(QWidget& main, const PageChrome& c)
{
    for (int i = 0; i < GraphBoxCount; ++i)
        setBox(
            named<QCheckBox>(main, kGraphBoxes[std::size_t(i)]), nullptr, c.graph[std::size_t(i)]);
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        setBox(named<QCheckBox>(main, kChannelBoxes[std::size_t(i)]),
            named<QAction>(main, kChannelItems[std::size_t(i)]), c.channels[std::size_t(i)]);
    const std::pair<const char*, bool> bars[] = { { "TimeIntZoomToolbar", c.timeZoomToolbar },
        { "GraphControlToolbar", c.graphControlToolbar }, { "ChannelsToolbar", c.channelsToolbar },
        { "EventsToolbar", c.eventsToolbar } };
    for (const auto& [name, visible] : bars)
        if (auto* bar = named<QToolBar>(main, name))
            bar->setVisible(visible);
    if (auto* channels = named<QToolBar>(main, "ChannelsToolbar"))
        channels->setEnabled(c.channelsToolbarEnabled);
    enable(main, { "BotonZoomMas", "ToolsZoomIn", "PopupZoomIn" }, c.zoomIn);
    enable(main, { "BotonZoomMenos", "ToolsZoomOut", "PopupZoomOut" }, c.zoomOut);
    enable(main, { "BotonRestoreZoom", "ToolsRestoreZoom", "PopupRestoreZoom" }, c.restoreZoom);
    enable(main, { "EditColorPref", "PopupColorPref" }, c.colorPreferences);
    enable(main, { "PopupExportWaveform" }, c.exportWaveform);
    enable(main, { "ViewCursors", "PopupCursors" }, c.cursors);
    enable(main, { "ViewLegend", "PopupLegend" }, c.legend);
    enable(main, { "ViewMaxMinValues", "PopupMaxMin" }, c.maxMinValues);
    enable(main, { "EditCut" }, c.cut);
    enable(main, { "EditCopy" }, c.copy);
    enable(main, { "EditPaste" }, c.paste);
    enable(main, { "BtnApplyTime" }, c.timeRange);
    for (const char* picker : { "DtpFromDate", "DtpFromTime", "DtpToDate", "DtpToTime" })
        if (auto* widget = named<QWidget>(main, picker))
            widget->setEnabled(c.timeRange);
    // One item of View > Pages is checked at a time.
    const auto checksItem = [](int page) {
        return Pages[std::size_t(page)].menuItem && pageLayout(page).pagesItem > 0;
    };
    if (c.pagesItem >= 0 && c.pagesItem < LogPage::Count && checksItem(c.pagesItem))
        for (int page = 0; page < LogPage::Count; ++page)
            if (auto* item = checksItem(page)
                    ? named<QAction>(main, Pages[std::size_t(page)].menuItem)
                    : nullptr)
                item->setChecked(page == c.pagesItem);
}

} // namespace

void BindPageChrome(QWidget& mainWindow, TVen& window)
{
    PageController& pages = *window.PageControl;
    QPointer<QWidget> main(&mainWindow);
    const auto active = [main, &window] {
        auto* area = main ? main->findChild<QMdiArea*>() : nullptr;
        QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
        return sub && sub->isAncestorOf(&window);
    };
    pages.chromeChanged = [main, active](const PageChrome& c) {
        if (main && active())
            show(*main, c);
    };
    if (auto* legend = named<QAction>(mainWindow, "ViewLegend"))
        pages.chrome().legendChecked = !legend->isCheckable() || legend->isChecked();

    const auto onClick = [&](const char* name, auto handler) {
        if (auto* box = named<QCheckBox>(mainWindow, name))
            QObject::connect(box, &QCheckBox::clicked, &pages, [active, handler](bool on) {
                if (active())
                    handler(on);
            });
    };
    for (int i = 0; i < GraphBoxCount; ++i)
        onClick(kGraphBoxes[std::size_t(i)], [&pages, i](bool on) {
            pages.chrome().graph[std::size_t(i)].checked = on;
            pages.GraphBoxClicked(i);
        });
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        onClick(kChannelBoxes[std::size_t(i)], [&pages, i](bool on) {
            pages.chrome().channels[std::size_t(i)].checked = on;
            pages.CanalClick(i);
        });
    if (auto* legend = named<QAction>(mainWindow, "ViewLegend"))
        QObject::connect(legend, &QAction::toggled, &pages, [&pages, active](bool on) {
            pages.chrome().legendChecked = on;
            if (active())
                pages.RedibujarPagina();
        });
    // A window that becomes the active one shows its page's controls.
    if (auto* area = mainWindow.findChild<QMdiArea*>())
        QObject::connect(
            area, &QMdiArea::subWindowActivated, &pages, [&pages, &window](QMdiSubWindow* sub) {
                if (sub && sub->isAncestorOf(&window) && window.ViewsReady) {
                    pages.RestaurarChecksPagina();
                    pages.CambiarPagina();
                }
            });
}
