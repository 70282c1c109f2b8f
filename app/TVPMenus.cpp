// Building the main window's menus, pop-up menus and tool bars.
#include "app/DisabledLook.h"
#include "app/PortSelector.h"
#include "app/TVP.h"
#include "app/ToolbarRows.h"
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
    // An empty {} entry in the lists below value-initialises this to null, and name and caption
    // with it, so AddItems has to test it before it reads the other two.
    QAction* TVP::*member;
    const char* name;
    const char* caption;
};

// Appends the entries to the menu in list order and stores each new action in the TVP member its
// entry points at. The action is owned by the menu. Nothing is connected here: the constructor and
// ConnectWindowCommands do that later through the stored members.
void AddItems(TVP* window, QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        // The continue matters as much as the separator: for an empty entry the lines below would
        // work on null strings and write through a null member pointer.
        if (!item.member) {
            menu->addSeparator();
            continue;
        }
        // The tables hold the English text, and it is translated here while the menu is built. A
        // later change of language would not reach items that already exist.
        QAction* action = menu->addAction(TranslateText(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        window->*item.member = action;
    }
}

// The eleven channels, listed alike in the Channels menu and in View/Channels.
struct ChannelItem {
    // Each channel has two separate actions, one per menu, so a check mark set on one does not
    // show on the other by itself.
    QAction* TVP::*menuItem;
    QAction* TVP::*viewItem;
    // Completes the object name after the menu's prefix, so "12" gives "MenuChannels12" in one
    // menu and "ViewChannels12" in the other.
    const char* suffix;
    const char* caption;
};
// The order here is only the order on screen: phase voltages, line-to-line voltages, then
// currents. ChannelItems and ChannelBoxes list 1 to 8 before 12, 23 and 31 and name the members
// themselves, so moving a row here does not upset their pairing. UpdateChannelCaptions later
// replaces these captions with the texts of the check boxes.
constexpr ChannelItem kChannelItems[] = {
    { &TVP::MenuChannels1, &TVP::ViewChannels1, "1", N_("L1 (V)") },
    { &TVP::MenuChannels2, &TVP::ViewChannels2, "2", N_("L2 (V)") },
    { &TVP::MenuChannels3, &TVP::ViewChannels3, "3", N_("L3 (V)") },
    { &TVP::MenuChannels4, &TVP::ViewChannels4, "4", N_("N (V)") },
    { &TVP::MenuChannels12, &TVP::ViewChannels12, "12", N_("L12 (V)") },
    { &TVP::MenuChannels23, &TVP::ViewChannels23, "23", N_("L23 (V)") },
    { &TVP::MenuChannels31, &TVP::ViewChannels31, "31", N_("L31 (V)") },
    { &TVP::MenuChannels5, &TVP::ViewChannels5, "5", N_("L1 (A)") },
    { &TVP::MenuChannels6, &TVP::ViewChannels6, "6", N_("L2 (A)") },
    { &TVP::MenuChannels7, &TVP::ViewChannels7, "7", N_("L3 (A)") },
    { &TVP::MenuChannels8, &TVP::ViewChannels8, "8", N_("N (A)") },
};

// Fills one of the two channel menus from the shared table. The member argument is a pointer to a
// field of ChannelItem which in turn holds a pointer to a TVP member, so the caller picks the
// menuItem or the viewItem column, and the prefix must be the one that goes with it.
void AddChannelItems(
    TVP* window, QMenu* menu, QAction* TVP::*ChannelItem::*member, const char* prefix)
{
    for (const ChannelItem& channel : kChannelItems) {
        QAction* action = menu->addAction(TranslateText(channel.caption));
        action->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(channel.suffix));
        // The parentheses are needed: ->* and .* have equal precedence and group from the left, so
        // without them window would be combined with channel first. The inner step reads the
        // table's column, the outer one reaches the TVP member.
        window->*(channel.*member) = action;
    }
}

// Creates a named menu under a menu bar or under another menu and returns it for the caller to
// store and fill.
QMenu* AddMenu(QWidget* parentMenu, const char* name, const char* caption)
{
    // The parent given here is what owns the menu, since addMenu does not take ownership of a menu
    // passed to it.
    auto* menu = new QMenu(TranslateText(caption), parentMenu);
    menu->setObjectName(QString::fromLatin1(name));
    // A null result from the cast is taken to mean that the parent is a QMenu. The static_cast
    // below does not check this, so callers must pass a QMenuBar or a QMenu and no other widget.
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        bar->addMenu(menu);
    else
        static_cast<QMenu*>(parentMenu)->addMenu(menu);
    return menu;
}

// One tool-bar button: member, name, hint and the picture from the style.
struct Button {
    // Where AddButtons stores the new action. There is no null case here as there is for Item:
    // each entry must name a real member.
    QAction* TVP::*member;
    const char* name;
    const char* hint;
    QStyle::StandardPixmap picture;
};

// Adds the buttons after whatever the bar already holds, so calls mixed with addWidget decide the
// order of the controls from left to right.
void AddButtons(TVP* window, QToolBar* toolbar, std::initializer_list<Button> buttons)
{
    for (const Button& button : buttons) {
        QAction* action =
            toolbar->addAction(FadedWhenDisabled(window->style()->standardIcon(button.picture)),
                TranslateText(button.hint));
        action->setObjectName(QString::fromLatin1(button.name));
        // Once a tool tip is set explicitly, it no longer follows the action's text, so a later
        // setText would leave this hint as it is.
        action->setToolTip(TranslateText(button.hint));
        window->*button.member = action;
    }
}

// One check box of a tool bar: the member that receives it, its object name and its English
// caption.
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
        // The bar wraps the box in an action of its own, and the box has to be shown or hidden
        // through that action. It is not stored, which is why UpdateChannelCaptions searches the
        // bar's actions with widgetForAction.
        toolbar->addWidget(check);
        window->*box.member = check;
    }
}

// Creates a bar owned by the window and adds it to the top area behind the bars already there, so
// the order of the calls sets the first layout.
QToolBar* AddToolbar(TVP* window, const char* name, const char* caption)
{
    auto* toolbar = new QToolBar(TranslateText(caption), window);
    toolbar->setObjectName(QString::fromLatin1(name));
    window->addToolBar(Qt::TopToolBarArea, toolbar);
    return toolbar;
}

// Adds a plain text label at the bar's current end. The spaces inside the captions passed in are
// part of the text and make the gap to the neighbouring controls.
QLabel* AddLabel(QToolBar* toolbar, const char* name, const char* caption)
{
    auto* label = new QLabel(TranslateText(caption), toolbar);
    label->setObjectName(QString::fromLatin1(name));
    toolbar->addWidget(label);
    return label;
}

} // namespace

// Builds the menu bar and fills the action members. The constructor has to run it before
// ConnectWindowCommands and UpdateToolbarsMenu, which use those members without a null check. The
// items have no effect until they are connected.
void TVP::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuPrincipal"));

    MenuFile = AddMenu(bar, "MenuFile", N_("File"));
    // List order is menu order, and each {} draws a line: Download and the settings item stand
    // above the first one, the file commands from Open file to Close all below it.
    AddItems(this, MenuFile,
        { { &TVP::FileDownload, "FileDownload", N_("Download") },
            { &TVP::FileSettings, "FileSettings", N_("DREXO KS6250 Settings") }, {},
            { &TVP::FileOpen, "FileOpen", N_("Open file") },
            { &TVP::FileSaveAs, "FileSaveAs", N_("Save as...") },
            { &TVP::FileExport, "FileExport", N_("Export data") },
            { &TVP::FileClose, "FileClose", N_("Close") },
            { &TVP::FileCloseAll, "FileCloseAll", N_("Close all") }, {},
            { &TVP::FilePrintSetup, "FilePrintSetup", N_("Print setup") },
            { &TVP::FilePrintPage, "FilePrintPage", N_("Print current page") },
            { &TVP::FilePrintReport, "FilePrintReport", N_("Print report") }, {},
            { &TVP::FileExit, "FileExit", N_("Exit") } });

    MenuEdit = AddMenu(bar, "MenuEdit", N_("Edit"));
    AddItems(this, MenuEdit,
        { { &TVP::EditCut, "EditCut", N_("Cut") }, { &TVP::EditCopy, "EditCopy", N_("Copy") },
            { &TVP::EditPaste, "EditPaste", N_("Paste") }, {},
            { &TVP::EditColorPref, "EditColorPref", N_("Color preferences") },
            { &TVP::EditCommPref, "EditCommPref", N_("Communication preferences") } });

    MenuChannels = AddMenu(bar, "MenuChannels", N_("Channels"));
    // The column and the prefix belong together: menuItem with "MenuChannels" here, viewItem with
    // "ViewChannels" in the View menu below.
    AddChannelItems(this, MenuChannels, &ChannelItem::menuItem, "MenuChannels");

    MenuSeries = AddMenu(bar, "MenuSeries", N_("Series"));
    AddItems(this, MenuSeries,
        { { &TVP::SeriesMax, "SeriesMax", N_("Maximum") },
            { &TVP::SeriesAvg, "SeriesAvg", N_("Average") },
            { &TVP::SeriesMin, "SeriesMin", N_("Minimum") },
            { &TVP::SeriesEvents, "SeriesEvents", N_("Events") } });
    // Hiding the menu's own action takes the title off the bar. The four items still exist, so the
    // loop at the end of this method can make them checkable.
    MenuSeries->menuAction()->setVisible(false);

    MenuView = AddMenu(bar, "MenuView", N_("View"));
    ViewToolbars = AddMenu(MenuView, "ViewToolbars", N_("Toolbars"));
    // The doubled ampersand in a caption shows as a single one. One alone would turn the following
    // character into a keyboard mnemonic.
    AddItems(this, ViewToolbars,
        { { &TVP::ToolbarsComm, "ToolbarsComm", N_("Communication") },
            { &TVP::ToolbarsMain, "ToolbarsMain", N_("Main") },
            { &TVP::ToolbarsTimeIntZoom, "ToolbarsTimeIntZoom", N_("Time interval && Zoom") },
            { &TVP::ToolbarsGraphControl, "ToolbarsGraphControl", N_("Graphic control") },
            { &TVP::ToolbarsEvents, "ToolbarsEvents", N_("Events") },
            { &TVP::ToolbarsChannels, "ToolbarsChannels", N_("Channels") } });
    ViewPages = AddMenu(MenuView, "ViewPages", N_("Pages"));
    // PageMenuOrder sets the order on screen, while PageItems is indexed by page number. If the
    // first entry were 3, its action would stand at the top of the menu but be stored in slot 3.
    // ConnectWindowCommands and UpdatePagesMenu walk the same list and look the actions up in the
    // same way.
    for (int page : PageMenuOrder) {
        const PageInfo& info = Pages[std::size_t(page)];
        QAction* action = ViewPages->addAction(TranslateText(info.menuCaption));
        action->setObjectName(QString::fromLatin1(info.menuItem));
        PageItems[std::size_t(page)] = action;
    }
    ViewChannels = AddMenu(MenuView, "ViewChannels", N_("Channels"));
    AddChannelItems(this, ViewChannels, &ChannelItem::viewItem, "ViewChannels");
    // The leading {} separates the three submenus above from these check-marked items.
    AddItems(this, MenuView,
        { {}, { &TVP::ViewCursors, "ViewCursors", N_("Cursors") },
            { &TVP::ViewLegend, "ViewLegend", N_("Legend") },
            { &TVP::ViewMaxMinValues, "ViewMaxMinValues", N_("Max/Min values") } });

    MenuTools = AddMenu(bar, "MenuTools", N_("Tools"));
    // These are separate actions from the tool-bar buttons for the same commands.
    // UpdateEventButtons enables the event items along with their buttons, and EnableZoomIn,
    // EnableZoomOut and EnableRestoreZoom do the same for the zoom items.
    AddItems(this, MenuTools,
        { { &TVP::ToolsFirstEvent, "ToolsFirstEvent", N_("First event") },
            { &TVP::ToolsPreviousEvent, "ToolsPreviousEvent", N_("Previous event") },
            { &TVP::ToolsNextEvent, "ToolsNextEvent", N_("Next event") },
            { &TVP::ToolsLastEvent, "ToolsLastEvent", N_("Last event") }, {},
            { &TVP::ToolsZoomIn, "ToolsZoomIn", N_("Zoom in") },
            { &TVP::ToolsZoomOut, "ToolsZoomOut", N_("Zoom out") },
            { &TVP::ToolsRestoreZoom, "ToolsRestoreZoom", N_("Restore zoom") } });

    MenuWindows = AddMenu(bar, "MenuWindows", N_("Windows"));
    WindowsTile = AddMenu(MenuWindows, "WindowsTile", N_("Tile"));
    AddItems(this, WindowsTile,
        { { &TVP::WindowsTileHoriz, "WindowsTileHoriz", N_("Tile horizontally") },
            { &TVP::WindowsTileVert, "WindowsTileVert", N_("Tile vertically") } });
    // These commands must stay without a check mark: WindowItemClick sets the mark of each
    // checkable item in this menu, to tell which log window was chosen.
    AddItems(this, MenuWindows,
        { { &TVP::WindowsCascade, "WindowsCascade", N_("Cascade") },
            { &TVP::WindowsToggle, "WindowsToggle", N_("Toggle") },
            { &TVP::WindowsArrange, "WindowsArrange", N_("Arrange icons") } });
    // Has to come last in this menu: AddWindowMenuItem appends the entry of each log window at the
    // end, and so below this line.
    WindowsSeparator = MenuWindows->addSeparator();

    MenuHelp = AddMenu(bar, "MenuHelp", N_("Help"));
    AddItems(this, MenuHelp,
        { { &TVP::HelpContents, "HelpContents", N_("Readme") },
            { &TVP::Manual1, "Manual1", N_("Manual") },
            { &TVP::LicenseAgreement, "LicenseAgreement", N_("License Agreement") }, {},
            { &TVP::DrexoWebsite, "DrexoWebsite", N_("Drexo Website") },
            { &TVP::CheckforUpdates, "CheckforUpdates", N_("Check for Updates") }, {},
            { &TVP::HelpAbout, "HelpAbout", N_("About Lumarix") } });

    // An action placed directly on the bar, without a menu under it. FormCreate hides it during
    // start-up.
    UpdateAvailable = bar->addAction(TranslateText("A new Lumarix version is available"));
    UpdateAvailable->setObjectName(QStringLiteral("UpdateAvailable"));

    // Items that show a state carry a check mark.
    for (QAction* item : { ToolbarsComm, ToolbarsMain, ToolbarsTimeIntZoom, ToolbarsGraphControl,
             ToolbarsEvents, ToolbarsChannels, ViewCursors, ViewLegend, ViewMaxMinValues,
             ViewChannels1, ViewChannels2, ViewChannels3, ViewChannels4, ViewChannels12,
             ViewChannels23, ViewChannels31, ViewChannels5, ViewChannels6, ViewChannels7,
             ViewChannels8, SeriesMax, SeriesAvg, SeriesMin, SeriesEvents })
        item->setCheckable(true);
    // ViewPages contains nothing but the page items, so its whole action list can be used.
    // PageCommand relies on that too when it checks the chosen page and clears the others, as no
    // action group keeps them exclusive.
    for (QAction* item : ViewPages->actions())
        item->setCheckable(true);
}

// Builds the four context menus and fills their action members. They belong to the window but are
// attached to no bar or menu, so they appear only where other code pops them up.
void TVP::BuildPopupMenus()
{
    auto popup = [this](const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Of the zoom items in these menus, the three in this one are those that EnableZoomIn,
    // EnableZoomOut and EnableRestoreZoom switch together with the button and the Tools item.
    PopupMenuChart = popup("PopupMenuChart");
    AddItems(this, PopupMenuChart,
        { { &TVP::PopupZoomIn, "PopupZoomIn", N_("Zoom in") },
            { &TVP::PopupZoomOut, "PopupZoomOut", N_("Zoom out") },
            { &TVP::PopupRestoreZoom, "PopupRestoreZoom", N_("Restore zoom") }, {},
            { &TVP::PopupLeftVertScale, "PopupLeftVertScale", N_("Left axis vertical scale") },
            { &TVP::PopupRightVertScale, "PopupRightVertScale", N_("Right axis vertical scale") },
            {}, { &TVP::PopupColorPref, "PopupColorPref", N_("Color preferences") },
            { &TVP::PopupSaveEMF, "PopupSaveEMF", N_("Save chart as EMF") },
            { &TVP::PopupExportWaveform, "PopupExportWaveform", N_("Export waveform") }, {},
            { &TVP::PopupCursors, "PopupCursors", N_("View cursors") },
            { &TVP::PopupLegend, "PopupLegend", N_("View legend") },
            { &TVP::PopupMaxMin, "PopupMaxMin", N_("View max/min values") } });
    PopupMenuSummary = popup("PopupMenuSummary");
    AddItems(this, PopupMenuSummary,
        { { &TVP::SummaryUndo, "SummaryUndo", N_("Undo") },
            { &TVP::SummarySelectAll, "SummarySelectAll", N_("Select all") },
            { &TVP::SummaryCut, "SummaryCut", N_("Cut") },
            { &TVP::SummaryCopy, "SummaryCopy", N_("Copy") },
            { &TVP::SummaryPaste, "SummaryPaste", N_("Paste") } });
    PopupMenuTransients = popup("PopupMenuTransients");
    AddItems(this, PopupMenuTransients,
        { { &TVP::TransientsRestoreZoom, "TransientsRestoreZoom", N_("Restore zoom") },
            { &TVP::TransientsSaveEMF, "TransientsSaveEMF", N_("Save chart as EMF") },
            { &TVP::TransientsExportWaveform, "TransientsExportWaveform", N_("Export waveform") },
            { &TVP::TransientsLegend, "TransientsLegend", N_("View legend") } });
    PopupMenuScreens = popup("PopupMenuScreens");
    AddItems(this, PopupMenuScreens,
        { { &TVP::PopupScreensSave, "PopupScreensSave", N_("Save screen as...") },
            { &TVP::CopyToClipboard, "CopyToClipboard", N_("Copy to clipboard") },
            { &TVP::Zoomin1, "Zoomin1", N_("Zoom in") },
            { &TVP::Zoomout1, "Zoomout1", N_("Zoom out") },
            { &TVP::Restorezoom1, "Restorezoom1", N_("Restore zoom") } });
    // A checkable item flips its mark before its triggered signal arrives, so a handler reads the
    // new state from isChecked.
    for (QAction* item : { PopupCursors, PopupLegend, PopupMaxMin, TransientsLegend })
        item->setCheckable(true);
}

// Creates the six bars and their controls, then settles which bars share a row. The constructor
// needs the result at once: the port selector is filled, the log's bars are hidden and the signals
// are connected through the members set here.
void TVP::BuildToolbars()
{
    CommToolbar = AddToolbar(this, "CommToolbar", N_("Communication"));
    SelectorPserie = new PortSelector(CommToolbar);
    SelectorPserie->setObjectName(QStringLiteral("SelectorPserie"));
    SelectorPserie->setToolTip(TranslateText("Select serial port"));
    // Keeps room for about 14 characters, so the selector does not shrink to nothing while the
    // list is empty or holds only short names.
    SelectorPserie->setMinimumContentsLength(14);
    CommToolbar->addWidget(SelectorPserie);
    // The File menu has its own actions for both commands, and the constructor connects each pair
    // to one slot. UpdateRecorderCommands has to enable or disable both settings actions.
    AddButtons(this, CommToolbar,
        { { &TVP::BotonDownload, "BotonDownload", N_("Download recorded data"),
              QStyle::SP_ArrowDown },
            { &TVP::BotonSettings6250, "BotonSettings6250", N_("DREXO KS6250 Settings"),
                QStyle::SP_FileDialogDetailedView } });

    MainToolbar = AddToolbar(this, "MainToolbar", N_("Main"));
    AddButtons(this, MainToolbar,
        { { &TVP::BotonOpenFile, "BotonOpenFile", N_("Open file"), QStyle::SP_DialogOpenButton },
            { &TVP::BotonSaveFile, "BotonSaveFile", N_("Save file"), QStyle::SP_DialogSaveButton },
            { &TVP::BotonPrintPage, "BotonPrintPage", N_("Print current page"),
                QStyle::SP_FileIcon },
            { &TVP::BotonPrintReport, "BotonPrintReport", N_("Print report"),
                QStyle::SP_FileDialogContentsView },
            { &TVP::BotonExport, "BotonExport", N_("Export data"), QStyle::SP_DriveFDIcon } });

    TimeIntZoomToolbar = AddToolbar(this, "TimeIntZoomToolbar", N_("Time & Zoom"));
    LabelFrom = AddLabel(TimeIntZoomToolbar, "LabelFrom", N_("From     "));
    // The generic parameter keeps the concrete type, so a QDateEdit comes back as a QDateEdit and
    // goes into its member without a cast. It adds to TimeIntZoomToolbar, which must therefore be
    // set already.
    auto picker = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        TimeIntZoomToolbar->addWidget(widget);
        return widget;
    };
    DtpFromDate = picker(new QDateEdit(TimeIntZoomToolbar), "DtpFromDate");
    DtpFromTime = picker(new QTimeEdit(TimeIntZoomToolbar), "DtpFromTime");
    LabelTo = AddLabel(TimeIntZoomToolbar, "LabelTo", N_("  To     "));
    DtpToDate = picker(new QDateEdit(TimeIntZoomToolbar), "DtpToDate");
    DtpToTime = picker(new QTimeEdit(TimeIntZoomToolbar), "DtpToTime");
    for (QDateEdit* date : { DtpFromDate, DtpToDate })
        date->setCalendarPopup(true);
    // HH without an AM/PM mark counts 00 to 23, so five past three in the afternoon shows as
    // 15:05:00. The default format follows the locale and may leave out the seconds.
    for (QTimeEdit* time : { DtpFromTime, DtpToTime })
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Added directly because it shows as text; AddButtons would require a standard picture.
    BtnApplyTime = TimeIntZoomToolbar->addAction(TranslateText("Update Time"));
    BtnApplyTime->setObjectName(QStringLiteral("BtnApplyTime"));
    AddButtons(this, TimeIntZoomToolbar,
        { { &TVP::BotonZoomMas, "BotonZoomMas", N_("Zoom in"), QStyle::SP_ArrowUp },
            { &TVP::BotonZoomMenos, "BotonZoomMenos", N_("Zoom out"), QStyle::SP_ArrowDown },
            { &TVP::BotonRestoreZoom, "BotonRestoreZoom", N_("Restore zoom"),
                QStyle::SP_BrowserReload } });

    GraphControlToolbar = AddToolbar(this, "GraphControlToolbar", N_("Graphic Control"));
    AddBoxes(this, GraphControlToolbar,
        { { &TVP::MaximumGraph, "MaximumGraph", N_("Maximum") },
            { &TVP::AverageGraph, "AverageGraph", N_("Average") },
            { &TVP::MinimumGraph, "MinimumGraph", N_("Minimum") },
            { &TVP::EventsGraph, "EventsGraph", N_("Events") } });

    EventsToolbar = AddToolbar(this, "EventsToolbar", N_("Events"));
    LabelNumGrafica = AddLabel(EventsToolbar, "LabelNumGrafica", N_("Event Profile No.  "));
    CBNumGrafica = new QComboBox(EventsToolbar);
    CBNumGrafica->setObjectName(QStringLiteral("CBNumGrafica"));
    // A number is typed and confirmed with Enter; it never becomes an item of its own, and
    // what is typed stays as typed.
    CBNumGrafica->setEditable(true);
    CBNumGrafica->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable, which installs a completer of its own. With that one in place,
    // typing 1 while the list holds 12 could be completed to 12.
    CBNumGrafica->setCompleter(nullptr);
    CBNumGrafica->setToolTip(TranslateText("Select event profile"));
    EventsToolbar->addWidget(CBNumGrafica);
    // UpdateEventButtons switches these in pairs, the first two for going back and the last two
    // for going forward. At index 0 of 3 profiles the back pair is off and the forward pair on,
    // since 0 < 2; with a single profile both pairs are off.
    AddButtons(this, EventsToolbar,
        { { &TVP::BotonPrimerEvento, "BotonPrimerEvento", N_("First event profile"),
              QStyle::SP_MediaSkipBackward },
            { &TVP::BotonEventoAnterior, "BotonEventoAnterior", N_("Previous event profile"),
                QStyle::SP_MediaSeekBackward },
            { &TVP::BotonEventoSiguiente, "BotonEventoSiguiente", N_("Next event profile"),
                QStyle::SP_MediaSeekForward },
            { &TVP::BotonUltimoEvento, "BotonUltimoEvento", N_("Last event profile"),
                QStyle::SP_MediaSkipForward } });

    // The channel boxes are the widest bar; they keep a row of their own.
    addToolBarBreak(Qt::TopToolBarArea);
    // This bar is left out of the rows handed to ToolbarRows below, and ToolbarToggle does not
    // rearrange the others when it is switched.
    ChannelsToolbar = AddToolbar(this, "ChannelsToolbar", N_("Channels"));
    LabelChannels = AddLabel(ChannelsToolbar, "LabelChannels", N_("Display channels    "));
    // The captions are only starting values. UpdateChannelCaptions reads the boxes' current texts,
    // copies them to both channel menus, and hides a box and its items when the text is empty.
    AddBoxes(this, ChannelsToolbar,
        { { &TVP::Canal1, "Canal1", N_("L1N (V)") }, { &TVP::Canal2, "Canal2", N_("L2N (V)") },
            { &TVP::Canal3, "Canal3", N_("L3N (V)") }, { &TVP::Canal4, "Canal4", N_("NG (V)") },
            { &TVP::Canal12, "Canal12", N_("L12 (V)") },
            { &TVP::Canal23, "Canal23", N_("L23 (V)") },
            { &TVP::Canal31, "Canal31", N_("L31 (V)") }, { &TVP::Canal5, "Canal5", N_("L1 (A)") },
            { &TVP::Canal6, "Canal6", N_("L2 (A)") }, { &TVP::Canal7, "Canal7", N_("L3 (A)") },
            { &TVP::Canal8, "Canal8", N_("N (A)") } });

    // The graph boxes go beside the main commands and the time controls or the event selector
    // start the next row, which keeps the page tabs in place between trend and event pages: at
    // the default window the time controls had no room behind the main commands for the zoom
    // buttons, in either language. A bar that does not fit its row wraps to the next.
    insertToolBar(TimeIntZoomToolbar, GraphControlToolbar);
    // Each inner list is one row, from left to right. It takes the bar pointers as they are now,
    // so the bars must all exist by this point, and ArrangeToolbars must not run before it, as it
    // uses toolbarRows_ unchecked.
    toolbarRows_ = new ToolbarRows(*this,
        { { CommToolbar, MainToolbar, GraphControlToolbar },
            { TimeIntZoomToolbar, EventsToolbar } });

    // The View menu is the only way to switch them; the bars have no close box of their own.
    for (QToolBar* toolbar : { CommToolbar, MainToolbar, TimeIntZoomToolbar, GraphControlToolbar,
             EventsToolbar, ChannelsToolbar })
        toolbar->toggleViewAction()->setEnabled(false);
}
