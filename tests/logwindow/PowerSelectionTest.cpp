/*
 * Checks which charts the option boxes of the Power page call for. One test feeds option sets and
 * power modes straight to the selection rule. The other builds a window on a small power log, sets
 * boxes on its sheet, runs the page's click handler and then reads the shared channel boxes that
 * the handler has updated. Its two choices run in sequence on the same window, so the second
 * starts from the channel state the first left.
 */
#include "MarksHost.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PowerPage.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace charts;

// Turns a list of options into the flag array that the selection rule takes, with each option's
// enum value as its index.
PowerOptions checked(std::initializer_list<PowerOption> options)
{
    // The empty braces clear all flags, so options that are not listed count as unchecked.
    PowerOptions result {};
    for (const PowerOption option : options)
        result[std::size_t(option)] = true;
    return result;
}

TEST(PowerSelection, OnlyTotalsByPowerMode)
{
    // The same options can give different answers by mode: CheckPActiva alone means totals only in
    // modes 0 to 2, but not in 3 or -1, and CheckDPF alone does in mode 0 but not in 1.
    struct Case {
        PowerOptions options;
        int mode;
        bool onlyTotals;
    };
    const Case cases[] = {
        { checked({ CheckPActiva }), 0, true },
        { checked({ CheckPActiva }), 1, true },
        { checked({ CheckPActiva }), 2, true },
        { checked({ CheckPActiva }), 3, false },
        { checked({ CheckPActiva }), -1, false },
        { checked({ CheckDPF }), 0, true },
        { checked({ CheckDPF }), 1, false },
        { checked({ CheckPReactiva, CheckDPF }), 2, false },
        { checked({ CheckPActiva, CheckWFund }), 0, false },
        { checked({ CheckVAUnb, CheckCosPhi }), 0, false },
        { checked({ CheckCosPhi }), 0, false },
        { checked({ CheckWin }), 0, false },
        { checked({}), 1, false },
    };
    // The message prints the case's position, taken from its address in the array, since the rows
    // have no names.
    for (const Case& c : cases)
        EXPECT_EQ(pages::onlyTotalsSelection(c.options, c.mode), c.onlyTotals)
            << "mode " << c.mode << ", case " << (&c - cases);
}

// A log of active power on three phases and the total, shown on the Power page.
TVen& PowerLog(MarksHost& host, int appMode)
{
    // The window is handed to the MDI area, which owns it from then on; the returned reference is
    // valid while the area keeps it.
    auto* w = new TVen(host);
    host.area.addSubWindow(w);
    w->Config.instrumentType = Instrument::Logger6280;
    w->Config.appMode = appMode;
    for (int i = 0; i < 6; ++i) {
        Base* r = MakeRecord(PActiva::KindTag).release();
        r->time = 45000 + i / 1440.0;
        r->channelMask = 0x0F;
        // Mask 0x0F has four bits set, so the arrays get four slots.
        static_cast<Medida*>(r)->sizeArrays(4);
        w->Records.Add(RecordPtr(r));
    }
    w->PrepararVistas();
    w->HojaPestanyas->setCurrentIndex(LogPage::Power);
    return *w;
}

// Checks exactly `names` among the page's boxes and clicks the last.
void Choose(TVen& w, std::initializer_list<const char*> names)
{
    QWidget* sheet = w.HojaPestanyas->widget(LogPage::Power);
    for (auto* box : sheet->findChildren<QAbstractButton*>())
        if (box->objectName().startsWith(QLatin1String("Check")))
            box->setChecked(false);
    QAbstractButton* last = nullptr;
    for (const char* name : names) {
        last = sheet->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(last, nullptr) << name;
        last->setChecked(true);
    }
    // Setting a box by program does not emit Qt's clicked signal, so the handler is run directly
    // once the whole selection is in place.
    static_cast<pages::PowerPage&>(w.PageControl->page(LogPage::Power)).ClickCheckboxesPower();
}

TEST(PowerOptionClick, SelectionsWithoutPhaseChartsSwitchTheirChannelsOff)
{
    MarksHost host;
    TVen& w = PowerLog(host, 17);
    auto& boxes = w.PageControl->chrome().channels;
    // Set before the click so that the last check of this step can tell whether the handler leaves
    // the marks on.
    host.maxMin = true;
    Choose(w, { "CheckWin" });
    for (int b : { Canal1, Canal2, Canal3 }) {
        EXPECT_FALSE(boxes[std::size_t(b)].checked) << b;
        EXPECT_FALSE(boxes[std::size_t(b)].enabled) << b;
    }
    EXPECT_TRUE(boxes[Canal4].enabled);
    EXPECT_TRUE(host.maxMin) << "marks back after the click";

    Choose(w, { "CheckCosPhi" });
    EXPECT_FALSE(boxes[Canal4].checked);
    EXPECT_FALSE(boxes[Canal4].enabled);
}

} // namespace
