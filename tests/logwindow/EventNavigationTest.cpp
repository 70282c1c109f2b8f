/*
 * Checks the window's jumps to a transient, inrush, wave event, profile or screen. EventLog builds
 * a log from a string of tags, and each test then asks for an event and reads the current index
 * and the active tab. Transients and inrushes are asked for by a number from 1, the others by an
 * index from 0. A request that matches nothing must leave both the selection and the page as they
 * were.
 */
#include "MadeEventLog.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/TVen.h"
#include "model/EventoVelka.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <QMdiArea>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Lets a test switch off redrawing and counts the requests to update the event buttons.
class NavigationHost final : public LogWindowHost {
public:
    NavigationHost() { area.show(); }
    bool redrawOnCheck() const override { return redraw; }
    void updateEventButtons() override { ++buttonUpdates; }

    QMdiArea area;
    bool redraw = true;
    int buttonUpdates = 0;
};

constexpr double kNavigationStart = 45000.0;
constexpr double kNavigationMinute = 1.0 / 1440;

// Voltage records with transients, inrush captures and wave events between them, in the
// order of `tags`; every record one minute after the last.
TVen* EventLog(NavigationHost& host, std::string_view tags)
{
    auto* window = new TVen(host);
    host.area.addSubWindow(window);
    window->Config.interval = kNavigationMinute;
    madelogs::AddTaggedRecords(window->Records, tags, kNavigationStart, kNavigationMinute);
    window->PrepararVistas();
    return window;
}

double TimeOf(TVen& w, int index)
{
    return w.Records.Get(std::uint32_t(index))->time;
}

TEST(EventNavigation, TransientAndInrushNumbersPickTheNthRecordOfTheirKind)
{
    NavigationHost host;
    TVen* w = EventLog(host, "MTM0TMMT0M");
    // In the tag string, T stands at indexes 1, 4 and 7 and 0 at 3 and 8, so the third transient
    // is record 7 and the second inrush record 8.
    w->IrATransitorio(3);
    EXPECT_EQ(w->CurrentTransient, 7);
    EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::Transients);
    w->IrAInrush(2);
    EXPECT_EQ(w->View.CurrentInrush, 8);
    EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::Inrush);

    // Numbers that match no record leave the current one and the page as they were.
    for (int number : { 0, -1, 4, 1000 }) {
        w->IrATransitorio(number);
        w->IrAInrush(number);
        EXPECT_EQ(w->CurrentTransient, 7) << number;
        EXPECT_EQ(w->View.CurrentInrush, 8) << number;
        EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::Inrush) << number;
    }
}

TEST(EventNavigation, WaveEventOfATransientIsTheOneAtItsTime)
{
    NavigationHost host;
    TVen* w = EventLog(host, "MT_T_M");
    ASSERT_EQ(w->WaveEvents.size(), 2u);
    // The second wave event carries the first transient's time.
    w->WaveEvents[1]->time = TimeOf(*w, 1);
    // Moved far past the log's records so that it matches no transient; only the second wave event
    // can be found, by its time and not its position.
    w->WaveEvents[0]->time = kNavigationStart + 100 * kNavigationMinute;
    w->IrAEventoOndaDeTransitorio(1);
    EXPECT_EQ(w->View.CurrentWaveEvent, 1);
    EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::WaveEvent);

    // A transient whose time no wave event has, and one that does not exist.
    w->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    // The page was changed beforehand, so an unwanted jump to the wave event page would show.
    w->IrAEventoOndaDeTransitorio(2);
    w->IrAEventoOndaDeTransitorio(9);
    EXPECT_EQ(w->View.CurrentWaveEvent, 1);
    EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::VoltsAmps);

    w->IrAEventoOnda(0);
    EXPECT_EQ(w->View.CurrentWaveEvent, 0);
    for (int index : { -1, 2 })
        w->IrAEventoOnda(index);
    EXPECT_EQ(w->View.CurrentWaveEvent, 0);
}

TEST(EventNavigation, WaveEventsNeedALogThatHasThem)
{
    NavigationHost host;
    TVen* w = EventLog(host, "MTM");
    w->IrAEventoOndaDeTransitorio(1);
    w->IrAEventoOnda(0);
    // The index stays at -1, meaning that no wave event is selected.
    EXPECT_EQ(w->View.CurrentWaveEvent, -1);
    EXPECT_NE(w->HojaPestanyas->currentIndex(), LogPage::WaveEvent);
}

TEST(EventNavigation, ProfileWithoutRedrawOnlySwitchesThePage)
{
    NavigationHost host;
    // Even without redrawing, the current profile and the page must change.
    host.redraw = false;
    TVen* w = EventLog(host, "MRMRM");
    ASSERT_EQ(w->Profiles.size(), 2u);
    w->IrAPerfilEvento(1);
    EXPECT_EQ(w->CurrentProfile, 1);
    EXPECT_EQ(w->HojaPestanyas->currentIndex(), LogPage::EventProf);
    for (int index : { -1, 2 })
        w->IrAPerfilEvento(index);
    EXPECT_EQ(w->CurrentProfile, 1);
}

TEST(EventNavigation, ScreenIndexOutsideTheListIsIgnored)
{
    NavigationHost host;
    TVen* w = EventLog(host, "MM");
    w->IrAPantalla(0);
    EXPECT_EQ(w->CurrentScreen, -1);
    // The log has no screens, so index 0 is already out of range and must not trigger a button
    // update either.
    EXPECT_EQ(host.buttonUpdates, 0);
}

} // namespace
