/*
 * Keeps the main window's event box in step with the active log window's event page and takes the
 * user there when an event is picked. Refill goes from window to box: it sets texts, numbers and
 * selection with the box's signals blocked. CBNumGraficaChange goes the other way, from the picked
 * item to the window's jump methods, and raises the flags Refill later reads to decide whether an
 * event may be shown as selected. Both end by updating the event buttons, and kEventPages supplies
 * the wording for each page.
 */
#include "app/EventBoxCommands.h"

#include "app/LogOpeningMainWindow.h"
#include "app/TVP.h"
#include "logwindow/TVen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

#include <array>

namespace {

// What the event controls say on each event page.
struct EventPageTexts {
    // The strings below are names for TVP::Text to look up, not the words shown.
    int page;
    const char* label;
    const char* hint;
    std::array<const char*, 4> steps; // first, previous, next, last
    const char* outOfLimits; // the name in the out-of-limits message; none: no message
};

// A page without an entry here is no event page for Refill and for the Enter key. A new event page
// also needs its case in CBNumGraficaChange.
constexpr EventPageTexts kEventPages[] = {
    { LogPage::EventProf, "CadenaEventProfNum", "CadenaSelectEvent",
        { "CadenaFirstEvent", "CadenaPrevEvent", "CadenaNextEvent", "CadenaLastEvent" },
        "CadenaEventProfile" },
    { LogPage::Transients, "CadenaTransientNum", "CadenaSelectTrans",
        { "CadenaFirstTrans", "CadenaPrevTrans", "CadenaNextTrans", "CadenaLastTrans" },
        "CadenaTransient" },
    { LogPage::Inrush, "CadenaInrushCurrentNum", "CadenaSelectInrush",
        { "CadenaFirstInrush", "CadenaPrevInrush", "CadenaNextInrush", "CadenaLastInrush" },
        "CadenaInrushCurrent" },
    { LogPage::Screens, "CadenaScreenNum", "CadenaSelectScreen",
        { "CadenaFirstScreen", "CadenaPrevScreen", "CadenaNextScreen", "CadenaLastScreen" },
        "CadenaScreen" },
    { LogPage::WaveEvent, "CadenaWaveEventNum", "CadenaSelectWaveEvent",
        { "CadenaFirstWaveEvent", "CadenaPrevWaveEvent", "CadenaNextWaveEvent",
            "CadenaLastWaveEvent" },
        nullptr },
};

const EventPageTexts* textsOfPage(int page)
{
    for (const EventPageTexts& texts : kEventPages)
        if (texts.page == page)
            return &texts;
    return nullptr;
}

} // namespace

EventBoxCommands::EventBoxCommands(TVP& mainWindow, LogOpeningMainWindow& logs)
    : QObject(&mainWindow), vp_(mainWindow), logs_(logs)
{
    ShowMessage = [this](const QString& text) { vp_.ShowMessage(text); };
    // Qt emits activated for the user's choice and not for setCurrentIndex, so selections made by
    // code do not jump to an event.
    QComboBox* box = vp_.CBNumGrafica;
    connect(box, &QComboBox::activated, this, [this] { CBNumGraficaChange(); });
    // lineEdit is null unless the box is editable.
    if (QLineEdit* edit = box->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, [this] { CBNumGraficaKeyPress(); });
}

void EventBoxCommands::CBNumGraficaChange()
{
    TVen* window = logs_.ActiveLog();
    // The index counts from 0 while the item texts count from 1; -1 means nothing is selected.
    const int item = vp_.CBNumGrafica->currentIndex();
    if (!window || item < 0)
        return;
    switch (window->IndiceHoja()) {
    case LogPage::EventProf:
        // From now on Refill may select an event on this page; until then it leaves the box blank.
        // InrushShown does the same for inrush captures.
        vp_.EventProfilesReady = true;
        window->IrAPerfilEvento(item);
        break;
    case LogPage::Transients:
        vp_.TransientShown = true;
        // Transients and inrush captures are numbered from 1: the item reading "3" has index 2 and
        // is passed as 3. The other pages take the index itself.
        window->IrATransitorio(item + 1);
        break;
    case LogPage::Inrush:
        vp_.InrushShown = true;
        window->IrAInrush(item + 1);
        break;
    case LogPage::Screens:
        window->IrAPantalla(item);
        break;
    case LogPage::WaveEvent:
        window->IrAEventoOnda(item);
        break;
    default:
        return;
    }
    vp_.UpdateEventButtons();
}

void EventBoxCommands::CBNumGraficaKeyPress()
{
    TVen* window = logs_.ActiveLog();
    QComboBox* box = vp_.CBNumGrafica;
    // A text that names an item is the box's own pick: it reports it as activated.
    if (!window || box->findText(box->currentText(), Qt::MatchFixedString) >= 0)
        return;
    const int page = window->IndiceHoja();
    const EventPageTexts* texts = textsOfPage(page);
    if (!texts || !texts->outOfLimits)
        return;
    // With 12 events, typing 15 gives a message ending in "12)". An emptied box is reported too,
    // as no item has an empty text.
    ShowMessage(vp_.Text(texts->outOfLimits) + vp_.Text("CadenaIndexOutOfLimits") +
        QString::number(box->count()) + QLatin1Char(')'));
    // Replaces the rejected text with the number of the event still on show.
    selectItem(window->EventItemsOf(page).shown);
}

void EventBoxCommands::Refill(TVen& window)
{
    // The box is shared by the log windows, so one in the background must not write its events
    // into it.
    if (&window != logs_.ActiveLog())
        return;
    const int page = window.IndiceHoja();
    const EventPageTexts* texts = textsOfPage(page);
    if (!texts) {
        // The steps of the page left behind must not stay on where nothing can be stepped.
        vp_.UpdateEventButtons();
        return;
    }
    vp_.LabelNumGrafica->setText(vp_.Text(texts->label));
    vp_.CBNumGrafica->setToolTip(vp_.Text(texts->hint));
    const std::array<QAction*, 4> buttons { vp_.BotonPrimerEvento, vp_.BotonEventoAnterior,
        vp_.BotonEventoSiguiente, vp_.BotonUltimoEvento };
    const std::array<QAction*, 4> items { vp_.ToolsFirstEvent, vp_.ToolsPreviousEvent,
        vp_.ToolsNextEvent, vp_.ToolsLastEvent };
    for (std::size_t i = 0; i < 4; ++i) {
        const QString text = vp_.Text(texts->steps[i]);
        buttons[i]->setText(text);
        buttons[i]->setToolTip(text);
        items[i]->setText(text);
    }

    const TVen::EventItems events = window.EventItemsOf(page);
    QComboBox* box = vp_.CBNumGrafica;
    // The items are just 1 to count, so an equal count means an equal list: going from a page with
    // 5 events to another with 5 keeps it.
    if (box->count() != events.count) {
        const QSignalBlocker quiet(box);
        QStringList numbers;
        numbers.reserve(events.count);
        for (int i = 1; i <= events.count; ++i)
            numbers << QString::number(i);
        box->clear();
        box->addItems(numbers);
    }
    // The window's own event is overruled in three cases: event profiles and inrush captures stay
    // blank until their flag is set, and transients with none shown yet point at the first.
    int selected = events.shown;
    if (page == LogPage::EventProf && !vp_.EventProfilesReady)
        selected = -1;
    else if (page == LogPage::Inrush && !vp_.InrushShown)
        selected = -1;
    else if (page == LogPage::Transients && selected < 0 && events.count > 0)
        selected = 0;
    selectItem(selected);
    vp_.UpdateEventButtons();
}

// An index outside the list clears the selection: with 3 items, 2 selects "3", while 3 or -1
// selects nothing. The blocker keeps the box's listeners from taking this for a change by the
// user.
void EventBoxCommands::selectItem(int index)
{
    QComboBox* box = vp_.CBNumGrafica;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}
