// Building the main window's menus, pop-up menus and tool bars.
#include "app/PortSelector.h"
#include "app/TVP.h"
#include "app/Translation.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimeEdit>
#include <QToolBar>

namespace {

// One menu item: the member that holds it, its name and its English caption. A null member
// stands for a separator.
struct Item {
    QAction* TVP::*member;
    const char* name;
    const char* caption;
};

void AddItems(TVP* window, QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        if (!item.member) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(TranslateText(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        window->*item.member = action;
    }
}

// The eleven channels, listed alike in the Channels menu and in View/Channels.
struct ChannelItem {
    QAction* TVP::*menuItem;
    QAction* TVP::*viewItem;
    const char* suffix;
    const char* caption;
};
constexpr ChannelItem kChannelItems[] = {
    { &TVP::MenuChannels1, &TVP::ViewChannels1, "1", "L1 (V)" },
    { &TVP::MenuChannels2, &TVP::ViewChannels2, "2", "L2 (V)" },
    { &TVP::MenuChannels3, &TVP::ViewChannels3, "3", "L3 (V)" },
    { &TVP::MenuChannels4, &TVP::ViewChannels4, "4", "N (V)" },
    { &TVP::MenuChannels12, &TVP::ViewChannels12, "12", "L12 (V)" },
    { &TVP::MenuChannels23, &TVP::ViewChannels23, "23", "L23 (V)" },
    { &TVP::MenuChannels31, &TVP::ViewChannels31, "31", "L31 (V)" },
    { &TVP::MenuChannels5, &TVP::ViewChannels5, "5", "L1 (A)" },
    { &TVP::MenuChannels6, &TVP::ViewChannels6, "6", "L2 (A)" },
    { &TVP::MenuChannels7, &TVP::ViewChannels7, "7", "L3 (A)" },
    { &TVP::MenuChannels8, &TVP::ViewChannels8, "8", "N (A)" },
};

void AddChannelItems(
    TVP* window, QMenu* menu, QAction* TVP::*ChannelItem::*member, const char* prefix)
{
    for (const ChannelItem& channel : kChannelItems) {
        QAction* action = menu->addAction(TranslateText(channel.caption));
        action->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(channel.suffix));
        window->*(channel.*member) = action;
    }
}

QMenu* AddMenu(QWidget* parentMenu, const char* name, const char* caption)
{
    auto* menu = new QMenu(TranslateText(caption), parentMenu);
    menu->setObjectName(QString::fromLatin1(name));
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        bar->addMenu(menu);
    else
        static_cast<QMenu*>(parentMenu)->addMenu(menu);
    return menu;
}

// One tool-bar button: member, name, hint and the picture from the style.
struct Button {
    QAction* TVP::*member;
    const char* name;
    const char* hint;
    QStyle::StandardPixmap picture;
};

void AddButtons(TVP* window, QToolBar* toolbar, std::initializer_list<Button> buttons)
{
    for (const Button& button : buttons) {
        QAction* action = toolbar->addAction(
            window->style()->standardIcon(button.picture), TranslateText(button.hint));
        action->setObjectName(QString::fromLatin1(button.name));
        action->setToolTip(TranslateText(button.hint));
        window->*button.member = action;
    }
}

struct Box {
    QCheckBox* TVP::*member;
    const char* name;
    const char* caption;
};

void AddBoxes(TVP* window, QToolBar* toolbar, std::initializer_list<Box> boxes)
{
    for (const Box& box : boxes) {
        auto* check = new QCheckBox(TranslateText(box.caption), toolbar);
        check->setObjectName(QString::fromLatin1(box.name));
        toolbar->addWidget(check);
        window->*box.member = check;
    }
}

QToolBar* AddToolbar(TVP* window, const char* name, const char* caption)
{
    auto* toolbar = new QToolBar(TranslateText(caption), window);
    toolbar->setObjectName(QString::fromLatin1(name));
    window->addToolBar(Qt::TopToolBarArea, toolbar);
    return toolbar;
}

QLabel* AddLabel(QToolBar* toolbar, const char* name, const char* caption)
{
    auto* label = new QLabel(TranslateText(caption), toolbar);
    label->setObjectName(QString::fromLatin1(name));
    toolbar->addWidget(label);
    return label;
}

} // namespace

void TVP::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuPrincipal"));

    MenuFile = AddMenu(bar, "MenuFile", "File");
    AddItems(this, MenuFile,
        { { &TVP::FileDownload, "FileDownload", "Download" },
            { &TVP::FileSettings, "FileSettings", "DREXO KS6250 Settings" }, {},
            { &TVP::FileOpen, "FileOpen", "Open file" },
            { &TVP::FileSaveAs, "FileSaveAs", "Save as..." },
            { &TVP::FileExport, "FileExport", "Export data" },
            { &TVP::FileClose, "FileClose", "Close" },
            { &TVP::FileCloseAll, "FileCloseAll", "Close all" }, {},
            { &TVP::FilePrintSetup, "FilePrintSetup", "Print setup" },
            { &TVP::FilePrintPage, "FilePrintPage", "Print current page" },
            { &TVP::FilePrintReport, "FilePrintReport", "Print report" }, {},
            { &TVP::FileExit, "FileExit", "Exit" } });

    MenuEdit = AddMenu(bar, "MenuEdit", "Edit");
    AddItems(this, MenuEdit,
        { { &TVP::EditCut, "EditCut", "Cut" }, { &TVP::EditCopy, "EditCopy", "Copy" },
            { &TVP::EditPaste, "EditPaste", "Paste" }, {},
            { &TVP::EditColorPref, "EditColorPref", "Color preferences" },
            { &TVP::EditCommPref, "EditCommPref", "Communication preferences" } });

    MenuChannels = AddMenu(bar, "MenuChannels", "Channels");
    AddChannelItems(this, MenuChannels, &ChannelItem::menuItem, "MenuChannels");

    MenuSeries = AddMenu(bar, "MenuSeries", "Series");
    AddItems(this, MenuSeries,
        { { &TVP::SeriesMax, "SeriesMax", "Maximum" }, { &TVP::SeriesAvg, "SeriesAvg", "Average" },
            { &TVP::SeriesMin, "SeriesMin", "Minimum" },
            { &TVP::SeriesEvents, "SeriesEvents", "Events" } });
    MenuSeries->menuAction()->setVisible(false);

    MenuView = AddMenu(bar, "MenuView", "View");
    ViewToolbars = AddMenu(MenuView, "ViewToolbars", "Toolbars");
    AddItems(this, ViewToolbars,
        { { &TVP::ToolbarsComm, "ToolbarsComm", "Communication" },
            { &TVP::ToolbarsMain, "ToolbarsMain", "Main" },
            { &TVP::ToolbarsTimeIntZoom, "ToolbarsTimeIntZoom", "Time interval && Zoom" },
            { &TVP::ToolbarsGraphControl, "ToolbarsGraphControl", "Graphic control" },
            { &TVP::ToolbarsEvents, "ToolbarsEvents", "Events" },
            { &TVP::ToolbarsChannels, "ToolbarsChannels", "Channels" } });
    ViewPages = AddMenu(MenuView, "ViewPages", "Pages");
    AddItems(this, ViewPages,
        { { &TVP::PagesSummary, "PagesSummary", "Summary" },
            { &TVP::PagesSpreadsheet, "PagesSpreadsheet", "Spreadsheet" },
            { &TVP::PagesVoltsAmps, "PagesVoltsAmps", "Voltage and Amps" },
            { &TVP::PagesStatistics, "PagesStatistics", "Statistics" },
            { &TVP::PagesDipsSwells, "PagesDipsSwells", "Dips and Swells" },
            { &TVP::PagesTransients, "PagesTransients", "Transients" },
            { &TVP::PagesFreqUnbal, "PagesFreqUnbal", "Frequency/Unbalance" },
            { &TVP::PagesPower, "PagesPower", "Power" },
            { &TVP::PagesFlicker, "PagesFlicker", "Flicker" },
            { &TVP::PagesScreens, "PagesScreens", "Screens" },
            { &TVP::PagesEventProf, "PagesEventProf", "Event profiles" },
            { &TVP::PagesEnergy, "PagesEnergy", "Energy" },
            { &TVP::PagesRVC, "PagesRVC", "Rapid Voltage Changes" },
            { &TVP::PagesMainsSign, "PagesMainsSign", "Mains Signaling" },
            { &TVP::PagesPowerHarm, "PagesPowerHarm", "Power Harmonics" },
            { &TVP::PagesWaveform, "PagesWaveform", "Waveform" },
            { &TVP::PagesEnergyLosses, "PagesEnergyLosses", "Energy Losses" },
            { &TVP::PagesInrushCurrent, "PagesInrushCurrent", "Inrush Current" },
            { &TVP::PagesWaveEvent, "PagesWaveEvent", "Wave Event" } });
    ViewChannels = AddMenu(MenuView, "ViewChannels", "Channels");
    AddChannelItems(this, ViewChannels, &ChannelItem::viewItem, "ViewChannels");
    AddItems(this, MenuView,
        { {}, { &TVP::ViewCursors, "ViewCursors", "Cursors" },
            { &TVP::ViewLegend, "ViewLegend", "Legend" },
            { &TVP::ViewMaxMinValues, "ViewMaxMinValues", "Max/Min values" } });

    MenuTools = AddMenu(bar, "MenuTools", "Tools");
    AddItems(this, MenuTools,
        { { &TVP::ToolsFirstEvent, "ToolsFirstEvent", "First event" },
            { &TVP::ToolsPreviousEvent, "ToolsPreviousEvent", "Previous event" },
            { &TVP::ToolsNextEvent, "ToolsNextEvent", "Next event" },
            { &TVP::ToolsLastEvent, "ToolsLastEvent", "Last event" }, {},
            { &TVP::ToolsZoomIn, "ToolsZoomIn", "Zoom in" },
            { &TVP::ToolsZoomOut, "ToolsZoomOut", "Zoom out" },
            { &TVP::ToolsRestoreZoom, "ToolsRestoreZoom", "Restore zoom" } });

    MenuWindows = AddMenu(bar, "MenuWindows", "Windows");
    WindowsTile = AddMenu(MenuWindows, "WindowsTile", "Tile");
    AddItems(this, WindowsTile,
        { { &TVP::WindowsTileHoriz, "WindowsTileHoriz", "Tile horizontally" },
            { &TVP::WindowsTileVert, "WindowsTileVert", "Tile vertically" } });
    AddItems(this, MenuWindows,
        { { &TVP::WindowsCascade, "WindowsCascade", "Cascade" },
            { &TVP::WindowsToggle, "WindowsToggle", "Toggle" },
            { &TVP::WindowsArrange, "WindowsArrange", "Arrange icons" } });
    WindowsSeparator = MenuWindows->addSeparator();

    MenuHelp = AddMenu(bar, "MenuHelp", "Help");
    AddItems(this, MenuHelp,
        { { &TVP::HelpContents, "HelpContents", "Readme" }, { &TVP::Manual1, "Manual1", "Manual" },
            { &TVP::LicenseAgreement, "LicenseAgreement", "License Agreement" }, {},
            { &TVP::DrexoWebsite, "DrexoWebsite", "Drexo Website" },
            { &TVP::CheckforUpdates, "CheckforUpdates", "Check for Updates" }, {},
            { &TVP::HelpAbout, "HelpAbout", "About Lumarix" } });

    UpdateAvailable = bar->addAction(TranslateText("A new Lumarix version is available"));
    UpdateAvailable->setObjectName(QStringLiteral("UpdateAvailable"));

    // Items that show a state carry a check mark.
    for (QAction* item : { ToolbarsComm, ToolbarsMain, ToolbarsTimeIntZoom, ToolbarsGraphControl,
             ToolbarsEvents, ToolbarsChannels, ViewCursors, ViewLegend, ViewMaxMinValues,
             ViewChannels1, ViewChannels2, ViewChannels3, ViewChannels4, ViewChannels12,
             ViewChannels23, ViewChannels31, ViewChannels5, ViewChannels6, ViewChannels7,
             ViewChannels8, SeriesMax, SeriesAvg, SeriesMin, SeriesEvents })
        item->setCheckable(true);
    for (QAction* item : ViewPages->actions())
        item->setCheckable(true);
}

void TVP::BuildPopupMenus()
{
    auto popup = [this](const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    PopupMenuChart = popup("PopupMenuChart");
    AddItems(this, PopupMenuChart,
        { { &TVP::PopupZoomIn, "PopupZoomIn", "Zoom in" },
            { &TVP::PopupZoomOut, "PopupZoomOut", "Zoom out" },
            { &TVP::PopupRestoreZoom, "PopupRestoreZoom", "Restore zoom" }, {},
            { &TVP::PopupLeftVertScale, "PopupLeftVertScale", "Left axis vertical scale" },
            { &TVP::PopupRightVertScale, "PopupRightVertScale", "Right axis vertical scale" }, {},
            { &TVP::PopupColorPref, "PopupColorPref", "Color preferences" },
            { &TVP::PopupSaveEMF, "PopupSaveEMF", "Save chart as EMF" },
            { &TVP::PopupExportWaveform, "PopupExportWaveform", "Export waveform" }, {},
            { &TVP::PopupCursors, "PopupCursors", "View cursors" },
            { &TVP::PopupLegend, "PopupLegend", "View legend" },
            { &TVP::PopupMaxMin, "PopupMaxMin", "View max/min values" } });
    PopupMenuSummary = popup("PopupMenuSummary");
    AddItems(this, PopupMenuSummary,
        { { &TVP::SummaryUndo, "SummaryUndo", "Undo" },
            { &TVP::SummarySelectAll, "SummarySelectAll", "Select all" },
            { &TVP::SummaryCut, "SummaryCut", "Cut" }, { &TVP::SummaryCopy, "SummaryCopy", "Copy" },
            { &TVP::SummaryPaste, "SummaryPaste", "Paste" } });
    PopupMenuTransients = popup("PopupMenuTransients");
    AddItems(this, PopupMenuTransients,
        { { &TVP::TransientsRestoreZoom, "TransientsRestoreZoom", "Restore zoom" },
            { &TVP::TransientsSaveEMF, "TransientsSaveEMF", "Save chart as EMF" },
            { &TVP::TransientsExportWaveform, "TransientsExportWaveform", "Export waveform" },
            { &TVP::TransientsLegend, "TransientsLegend", "View legend" } });
    PopupMenuScreens = popup("PopupMenuScreens");
    AddItems(this, PopupMenuScreens,
        { { &TVP::PopupScreensSave, "PopupScreensSave", "Save screen as..." },
            { &TVP::CopyToClipboard, "CopyToClipboard", "Copy to clipboard" },
            { &TVP::Zoomin1, "Zoomin1", "Zoom in" }, { &TVP::Zoomout1, "Zoomout1", "Zoom out" },
            { &TVP::Restorezoom1, "Restorezoom1", "Restore zoom" } });
    for (QAction* item : { PopupCursors, PopupLegend, PopupMaxMin, TransientsLegend })
        item->setCheckable(true);
}

void TVP::BuildToolbars()
{
    CommToolbar = AddToolbar(this, "CommToolbar", "Communication");
    SelectorPserie = new PortSelector(CommToolbar);
    SelectorPserie->setObjectName(QStringLiteral("SelectorPserie"));
    SelectorPserie->setToolTip(TranslateText("Select serial port"));
    SelectorPserie->setMinimumContentsLength(14);
    CommToolbar->addWidget(SelectorPserie);
    AddButtons(this, CommToolbar,
        { { &TVP::BotonDownload, "BotonDownload", "Download recorded data", QStyle::SP_ArrowDown },
            { &TVP::BotonSettings6250, "BotonSettings6250", "DREXO KS6250 Settings",
                QStyle::SP_FileDialogDetailedView } });

    MainToolbar = AddToolbar(this, "MainToolbar", "Main");
    AddButtons(this, MainToolbar,
        { { &TVP::BotonOpenFile, "BotonOpenFile", "Open file", QStyle::SP_DialogOpenButton },
            { &TVP::BotonSaveFile, "BotonSaveFile", "Save file", QStyle::SP_DialogSaveButton },
            { &TVP::BotonPrintPage, "BotonPrintPage", "Print current page", QStyle::SP_FileIcon },
            { &TVP::BotonPrintReport, "BotonPrintReport", "Print report",
                QStyle::SP_FileDialogContentsView },
            { &TVP::BotonExport, "BotonExport", "Export data", QStyle::SP_DriveFDIcon } });

    TimeIntZoomToolbar = AddToolbar(this, "TimeIntZoomToolbar", "Time & Zoom");
    LabelFrom = AddLabel(TimeIntZoomToolbar, "LabelFrom", "From     ");
    auto picker = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        TimeIntZoomToolbar->addWidget(widget);
        return widget;
    };
    DtpFromDate = picker(new QDateEdit(TimeIntZoomToolbar), "DtpFromDate");
    DtpFromTime = picker(new QTimeEdit(TimeIntZoomToolbar), "DtpFromTime");
    LabelTo = AddLabel(TimeIntZoomToolbar, "LabelTo", "  To     ");
    DtpToDate = picker(new QDateEdit(TimeIntZoomToolbar), "DtpToDate");
    DtpToTime = picker(new QTimeEdit(TimeIntZoomToolbar), "DtpToTime");
    for (QDateEdit* date : { DtpFromDate, DtpToDate })
        date->setCalendarPopup(true);
    for (QTimeEdit* time : { DtpFromTime, DtpToTime })
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    BtnApplyTime = TimeIntZoomToolbar->addAction(TranslateText("Update Time"));
    BtnApplyTime->setObjectName(QStringLiteral("BtnApplyTime"));
    AddButtons(this, TimeIntZoomToolbar,
        { { &TVP::BotonZoomMas, "BotonZoomMas", "Zoom in", QStyle::SP_ArrowUp },
            { &TVP::BotonZoomMenos, "BotonZoomMenos", "Zoom out", QStyle::SP_ArrowDown },
            { &TVP::BotonRestoreZoom, "BotonRestoreZoom", "Restore zoom",
                QStyle::SP_BrowserReload } });

    GraphControlToolbar = AddToolbar(this, "GraphControlToolbar", "Graphic Control");
    AddBoxes(this, GraphControlToolbar,
        { { &TVP::MaximumGraph, "MaximumGraph", "Maximum" },
            { &TVP::AverageGraph, "AverageGraph", "Average" },
            { &TVP::MinimumGraph, "MinimumGraph", "Minimum" },
            { &TVP::EventsGraph, "EventsGraph", "Events" } });

    EventsToolbar = AddToolbar(this, "EventsToolbar", "Events");
    LabelNumGrafica = AddLabel(EventsToolbar, "LabelNumGrafica", "Event Profile No.  ");
    CBNumGrafica = new QComboBox(EventsToolbar);
    CBNumGrafica->setObjectName(QStringLiteral("CBNumGrafica"));
    CBNumGrafica->setToolTip(TranslateText("Select event profile"));
    EventsToolbar->addWidget(CBNumGrafica);
    AddButtons(this, EventsToolbar,
        { { &TVP::BotonPrimerEvento, "BotonPrimerEvento", "First event profile",
              QStyle::SP_MediaSkipBackward },
            { &TVP::BotonEventoAnterior, "BotonEventoAnterior", "Previous event profile",
                QStyle::SP_MediaSeekBackward },
            { &TVP::BotonEventoSiguiente, "BotonEventoSiguiente", "Next event profile",
                QStyle::SP_MediaSeekForward },
            { &TVP::BotonUltimoEvento, "BotonUltimoEvento", "Last event profile",
                QStyle::SP_MediaSkipForward } });

    // The channel boxes are the widest bar; they keep a row of their own.
    addToolBarBreak(Qt::TopToolBarArea);
    ChannelsToolbar = AddToolbar(this, "ChannelsToolbar", "Channels");
    LabelChannels = AddLabel(ChannelsToolbar, "LabelChannels", "Display channels    ");
    AddBoxes(this, ChannelsToolbar,
        { { &TVP::Canal1, "Canal1", "L1N (V)" }, { &TVP::Canal2, "Canal2", "L2N (V)" },
            { &TVP::Canal3, "Canal3", "L3N (V)" }, { &TVP::Canal4, "Canal4", "LNG (V)" },
            { &TVP::Canal12, "Canal12", "L12 (V)" }, { &TVP::Canal23, "Canal23", "L23 (V)" },
            { &TVP::Canal31, "Canal31", "L31 (V)" }, { &TVP::Canal5, "Canal5", "L1 (A)" },
            { &TVP::Canal6, "Canal6", "L2 (A)" }, { &TVP::Canal7, "Canal7", "L3 (A)" },
            { &TVP::Canal8, "Canal8", "N (A)" } });

    // The View menu is the only way to switch them; the bars have no close box of their own.
    for (QToolBar* toolbar : { CommToolbar, MainToolbar, TimeIntZoomToolbar, GraphControlToolbar,
             EventsToolbar, ChannelsToolbar })
        toolbar->toggleViewAction()->setEnabled(false);
}
