// The commands that steer the log windows, pages and tool bars, and the routines that keep
// menus and buttons in step with the active log window.
#include "app/AreaFit.h"
#include "app/LogWindowBase.h"
#include "app/TVP.h"
#include "app/ToolbarRows.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "model/Transitorio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimeEdit>
#include <QToolBar>

#include <cmath>

namespace {

struct ToolbarItem {
    QAction* TVP::*item;
    QToolBar* TVP::*toolbar;
    bool shownByPages; // a log window's pages show and hide it
};
constexpr ToolbarItem kToolbarItems[] = {
    { &TVP::ToolbarsComm, &TVP::CommToolbar, false },
    { &TVP::ToolbarsMain, &TVP::MainToolbar, false },
    { &TVP::ToolbarsTimeIntZoom, &TVP::TimeIntZoomToolbar, true },
    { &TVP::ToolbarsGraphControl, &TVP::GraphControlToolbar, true },
    { &TVP::ToolbarsEvents, &TVP::EventsToolbar, true },
    { &TVP::ToolbarsChannels, &TVP::ChannelsToolbar, true },
};

// Places the windows side by side or one above the other, each of the same size.
void Tile(QMdiArea* area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList())
        if (!window->isMinimized() && !window->isHidden())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = space.height() * i / count;
            const int bottom = space.height() * (i + 1) / count;
            windows[i]->setGeometry(0, top, space.width(), bottom - top);
        } else {
            const int left = space.width() * i / count;
            const int right = space.width() * (i + 1) / count;
            windows[i]->setGeometry(left, 0, right - left, space.height());
        }
    }
}

} // namespace

void TVP::ConnectWindowCommands()
{
    for (int page : PageMenuOrder) {
        QAction* item = PageItems[std::size_t(page)];
        connect(item, &QAction::triggered, this, [this, page, item] { PageCommand(page, item); });
    }
    for (const ToolbarItem& entry : kToolbarItems) {
        QAction* item = this->*entry.item;
        QToolBar* toolbar = this->*entry.toolbar;
        connect(item, &QAction::triggered, this,
            [this, item, toolbar] { ToolbarToggle(item, toolbar); });
    }
    connect(WindowsTileHoriz, &QAction::triggered, this, &TVP::WindowsTileHorizClick);
    connect(WindowsTileVert, &QAction::triggered, this, &TVP::WindowsTileVertClick);
    connect(WindowsCascade, &QAction::triggered, this, &TVP::WindowsCascadeClick);
    connect(WindowsToggle, &QAction::triggered, this, &TVP::WindowsToggleClick);
    connect(WindowsArrange, &QAction::triggered, this, &TVP::WindowsArrangeClick);
    const std::vector<QCheckBox*> boxes = ChannelBoxes();
    const std::array<QAction*, 11> viewItems = ChannelItems(true);
    const std::array<QAction*, 11> menuItems = ChannelItems(false);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (QAction* item : { viewItems[i], menuItems[i] })
            connect(item, &QAction::triggered, this,
                [this, item, box = boxes[i]] { ChannelItemClick(item, box); });
}

QMdiSubWindow* TVP::AddLogWindow(LogWindowBase* window)
{
    QMdiSubWindow* frame = MdiArea->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    return frame;
}

LogWindowBase* TVP::ActiveLogWindow() const
{
    // The current child stays the active log window while another program has the focus.
    QMdiSubWindow* frame = MdiArea->currentSubWindow();
    return frame ? qobject_cast<LogWindowBase*>(frame->widget()) : nullptr;
}

QList<LogWindowBase*> TVP::LogWindows() const
{
    QList<LogWindowBase*> windows;
    for (QMdiSubWindow* frame : MdiArea->subWindowList())
        if (auto* window = qobject_cast<LogWindowBase*>(frame->widget()))
            windows.append(window);
    return windows;
}

// ---- Pages ----

void TVP::PageCommand(int page, QAction* item)
{
    LogWindowBase* window = ActiveLogWindow();
    if (!window) {
        item->setChecked(!item->isChecked()); // the trigger already flipped it
        return;
    }
    for (QAction* other : ViewPages->actions())
        other->setChecked(other == item);
    window->ShowPage(page);
}

void TVP::UpdatePagesMenu()
{
    LogWindowBase* window = ActiveLogWindow();
    for (int page : PageMenuOrder)
        PageItems[std::size_t(page)]->setVisible(window && window->IsPageVisible(page));
}

// ---- Windows menu ----

void TVP::AddWindowMenuItem(LogWindowBase* window, const QString& caption)
{
    QAction* item = window->WindowMenuItem;
    item->setText(caption);
    item->setCheckable(true);
    item->setChecked(true);
    disconnect(item, &QAction::triggered, this, nullptr);
    connect(item, &QAction::triggered, this, [this, item] { WindowItemClick(item); });
    for (QAction* other : MenuWindows->actions())
        if (other != item)
            other->setChecked(false);
    MenuWindows->addAction(item);
}

void TVP::WindowItemClick(QAction* item)
{
    for (LogWindowBase* window : LogWindows()) {
        if (window->WindowMenuItem != item)
            continue;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            frame->show();
            MdiArea->setActiveSubWindow(frame);
        }
    }
    for (QAction* other : MenuWindows->actions())
        if (other->isCheckable())
            other->setChecked(other == item);
}

void TVP::WindowsTileHorizClick()
{
    Tile(MdiArea, Qt::Horizontal);
}

void TVP::WindowsTileVertClick()
{
    Tile(MdiArea, Qt::Vertical);
}

void TVP::WindowsCascadeClick()
{
    CascadeIntoArea(*MdiArea);
}

void TVP::WindowsToggleClick()
{
    // Brings the window at the bottom of the stacking order to the front.
    const QList<QMdiSubWindow*> stack = MdiArea->subWindowList(QMdiArea::StackingOrder);
    if (stack.isEmpty())
        return;
    stack.first()->show();
    MdiArea->setActiveSubWindow(stack.first());
}

// Qt lines minimised windows up along the bottom of the area by itself.
void TVP::WindowsArrangeClick() { }

// ---- Tool bars ----

void TVP::ToolbarToggle(QAction* item, QToolBar* toolbar)
{
    toolbar->setVisible(item->isChecked());
    if (toolbar != ChannelsToolbar)
        ArrangeToolbars();
}

// The tool-bar area keeps the visible bars left-aligned in their order, Communication, Main and
// Graphic Control on the first row, Time & Zoom and Events on the next, each bar on the row
// where it fits whole, and the Channels bar on its own row.
void TVP::ArrangeToolbars()
{
    toolbarRows_->arrange();
}

void TVP::UpdateToolbarsMenu()
{
    for (const ToolbarItem& entry : kToolbarItems) {
        QAction* item = this->*entry.item;
        item->setChecked(!(this->*entry.toolbar)->isHidden());
        // A hidden bar comes back with the page that needs it, not from the menu; one that no
        // page shows (the port selector's) would never come back but from the menu.
        item->setEnabled(item->isChecked() || !entry.shownByPages);
    }
}

// ---- Channels, zoom and event buttons ----

void TVP::UpdateChannelCaptions()
{
    const std::vector<QCheckBox*> boxes = ChannelBoxes();
    const std::array<QAction*, 11> viewItems = ChannelItems(true);
    const std::array<QAction*, 11> menuItems = ChannelItems(false);
    // A box without a caption carries no channel of the page: it and its items are left out.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool shown = !boxes[i]->text().isEmpty();
        for (QAction* item : ChannelsToolbar->actions())
            if (ChannelsToolbar->widgetForAction(item) == boxes[i])
                item->setVisible(shown);
        for (QAction* item : { viewItems[i], menuItems[i] }) {
            item->setVisible(shown);
            if (shown)
                item->setText(boxes[i]->text());
        }
    }
    LogWindowBase* window = ActiveLogWindow();
    QComboBox* phases = window ? window->PhaseSelector() : nullptr;
    if (!phases)
        return;
    phases->clear();
    phases->addItem(Text("CadenaSelectPhase"));
    for (std::size_t i = 0; i < 8; ++i)
        phases->addItem(boxes[i]->text());
    phases->setCurrentIndex(0);
}

void TVP::EnableZoomIn(bool value)
{
    for (QAction* item : { BotonZoomMas, ToolsZoomIn, PopupZoomIn })
        item->setEnabled(value);
}

void TVP::EnableZoomOut(bool value)
{
    for (QAction* item : { BotonZoomMenos, ToolsZoomOut, PopupZoomOut })
        item->setEnabled(value);
}

void TVP::EnableRestoreZoom(bool value)
{
    for (QAction* item : { BotonRestoreZoom, ToolsRestoreZoom, PopupRestoreZoom })
        item->setEnabled(value);
}

void TVP::ChannelItemClick(QAction* item, QCheckBox* box)
{
    // A checkable item has turned its mark already; a plain one stands for a toggle.
    const bool on = item->isCheckable() ? item->isChecked() : !box->isChecked();
    // A channel the page has switched off stays off, whichever menu asks.
    if (box->testAttribute(Qt::WA_Disabled)) {
        if (item->isCheckable())
            item->setChecked(box->isChecked());
        return;
    }
    box->setChecked(on);
    Q_EMIT box->clicked(on);
}

std::vector<QCheckBox*> TVP::ChannelBoxes() const
{
    return { Canal1, Canal2, Canal3, Canal4, Canal5, Canal6, Canal7, Canal8, Canal12, Canal23,
        Canal31 };
}

std::array<QAction*, 11> TVP::ChannelItems(bool viewMenu) const
{
    if (viewMenu)
        return { ViewChannels1, ViewChannels2, ViewChannels3, ViewChannels4, ViewChannels5,
            ViewChannels6, ViewChannels7, ViewChannels8, ViewChannels12, ViewChannels23,
            ViewChannels31 };
    return { MenuChannels1, MenuChannels2, MenuChannels3, MenuChannels4, MenuChannels5,
        MenuChannels6, MenuChannels7, MenuChannels8, MenuChannels12, MenuChannels23,
        MenuChannels31 };
}

void TVP::UpdateEventButtons()
{
    LogWindowBase* window = ActiveLogWindow();
    if (!window)
        return;
    bool back = false;
    bool forward = false;
    const EventPositions at = window->Events();
    auto step = [&](int current, int count) {
        back = current > 0;
        forward = current < count - 1;
    };
    switch (window->ActivePage()) {
    case LogPage::EventProf:
        step(at.CurrentProfile, at.ProfileCount);
        break;
    case LogPage::Screens:
        step(at.CurrentScreen, at.ScreenCount);
        break;
    case LogPage::WaveEvent:
        step(at.CurrentWaveEvent, at.WaveEventCount);
        break;
    case LogPage::Inrush:
        back = at.FirstInrush < at.CurrentInrush;
        forward = at.CurrentInrush < at.LastInrush;
        break;
    case LogPage::Transients: {
        // Only transients of the days the pickers span count.
        const int n = at.CurrentTransient;
        const double fromDay = std::trunc(GetTimeRangePicker(*DtpFromDate, *DtpFromTime));
        const double toDay = std::trunc(GetTimeRangePicker(*DtpToDate, *DtpToTime));
        auto isTransient = [&](int i) { return window->RecordKind(i) == Transitorio::KindTag; };
        if (n != at.FirstTransient)
            for (int i = n - 1; i >= 0 && !back; --i)
                back = isTransient(i) && std::trunc(window->RecordTime(i)) >= fromDay;
        if (n != at.LastTransient)
            for (int i = n + 1; i < window->RecordCount() && !forward; ++i)
                forward = isTransient(i) && std::trunc(window->RecordTime(i)) <= toDay;
        break;
    }
    default:
        break;
    }
    BotonPrimerEvento->setEnabled(back);
    BotonEventoAnterior->setEnabled(back);
    BotonEventoSiguiente->setEnabled(forward);
    BotonUltimoEvento->setEnabled(forward);
    ToolsFirstEvent->setEnabled(back);
    ToolsPreviousEvent->setEnabled(back);
    ToolsNextEvent->setEnabled(forward);
    ToolsLastEvent->setEnabled(forward);
}
