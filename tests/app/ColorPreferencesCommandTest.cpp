// The colour command shows the active page's colour dialog over a log window and redraws the
// page in the colours chosen.
#include "OpenLogMainWindowTest.h"

#include "app/ColorPreferencesCommand.h"
#include "app/LogOpeningMainWindow.h"
#include "app/LogWindowBase.h"
#include "app/MainTexts.h"
#include "app/PanelHostMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartTypes.h"
#include "prefs/ColorPreferenceDialog.h"
#include "prefs/ColorTable.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <set>

namespace {

// The colour that the replaced colour chooser returns for every pick in these tests.
constexpr prefs::Bgr kPicked = 0x00336699u;

class ColorPreferencesCommandTest : public OpenLogMainWindowTest {
protected:
    // Runs the command; `act` works on the modal dialog while it is shown.
    void runCommand(int page, const std::function<void(prefs::ColorPreferenceDialog&)>& act)
    {
        // Queued before the command is triggered, because trigger() doesn't return while the modal
        // dialog is open. The timer fires inside the dialog's own event loop, and `act` has to
        // close the dialog or the test hangs there.
        QTimer::singleShot(0, [this, page, act] {
            prefs::ColorPreferenceDialog* dialog = colors.dialogOfPage(page);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(WaitUntil([dialog] { return dialog->isVisible(); }));
            act(*dialog);
        });
        window.EditColorPref->trigger();
    }

    std::set<QRgb> seriesColors(const TVen& log) const
    {
        std::set<QRgb> colors;
        // May be null when the page has no first chart; the loop condition then leaves the set
        // empty.
        const platform::Chart* chart = log.panel(Pages[LogPage::VoltsAmps].panel).Graficos[0];
        for (int i = 0; chart && i < chart->seriesCount(); ++i)
            colors.insert(chart->series(i).color().rgb());
        return colors;
    }

    // The third argument stands in for the system's colour chooser, so no second modal window
    // opens. As a member of the derived class, the command is built after the window and logs it
    // refers to, and destroyed before them.
    ColorPreferencesCommand colors { window, logs,
        [](prefs::Bgr, QWidget*) { return std::optional<prefs::Bgr>(kPicked); } };
};

TEST_F(ColorPreferencesCommandTest, OkStoresThePickedColourAndRedrawsThePageWithItsMarks)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    window.ActiveLogWindow()->ShowPage(LogPage::VoltsAmps);
    // Switched on before the command runs, so that the redraw has marks to preserve.
    window.ViewMaxMinValues->setChecked(true);

    runCommand(LogPage::VoltsAmps, [](prefs::ColorPreferenceDialog& d) {
        EXPECT_TRUE(d.rowLabel(0)->isEnabled());
        EXPECT_FALSE(d.rowLabel(4)->isEnabled()) << "the log holds no voltage modulation";
        // Row 0, column 1 is entry 1 of the window's colour table, which is checked below.
        d.button(0, 1)->click();
        d.okButton()->click();
    });

    // The pick has to arrive in three places: the window's table, the panel's own colours and the
    // series actually drawn.
    EXPECT_EQ(window.ColorTable[1], kPicked);
    EXPECT_EQ(std::uint32_t(log->panel(Pages[LogPage::VoltsAmps].panel).Colores[1]), kPicked);
    EXPECT_TRUE(seriesColors(*log).count(platform::colorFromBgr(std::int32_t(kPicked)).rgb()));
    EXPECT_TRUE(window.ViewMaxMinValues->isChecked());
    EXPECT_EQ(window.ColorTable[12], prefs::kOlive) << "an absent row keeps its colour";
}

TEST_F(ColorPreferencesCommandTest, CancelAndEscapeStoreNothing)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    window.ActiveLogWindow()->ShowPage(LogPage::VoltsAmps);
    // A copy, not a reference, so later changes to the window's table can't alter what it is
    // compared with.
    const auto before = window.ColorTable;

    runCommand(LogPage::VoltsAmps, [](prefs::ColorPreferenceDialog& d) {
        // Picks a colour, then asks for the defaults, so Cancel has two kinds of pending change to
        // discard.
        d.button(0, 1)->click();
        d.defaultButton()->click();
        d.cancelButton()->click();
    });
    runCommand(LogPage::VoltsAmps, [&before](prefs::ColorPreferenceDialog& d) {
        // Read before anything is clicked: the colour cancelled in the first run must not linger
        // in the dialog.
        EXPECT_EQ(d.model().color(0, 1), before[1]) << "shown again from the window";
        d.button(0, 1)->click();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Delivered directly to the dialog, so the key doesn't depend on which window has the
        // focus.
        QCoreApplication::sendEvent(&d, &escape);
    });
    EXPECT_EQ(window.ColorTable, before);
}

TEST_F(ColorPreferencesCommandTest, PagesWithoutADialogOnlyRedraw)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    window.ActiveLogWindow()->ShowPage(LogPage::Summary);
    const auto before = window.ColorTable;
    // Called directly because runCommand() expects a dialog, and this page has none to show.
    colors.EditColorPrefClick();
    EXPECT_EQ(window.ColorTable, before);
    EXPECT_TRUE(window.EditColorPref->isEnabled());
}

TEST(ColorDialogTexts, EveryCaptionComesFromTheTextTable)
{
    const MainTexts texts;
    // Walks the dialog table itself, so a dialog or row added there is checked without touching
    // this test.
    for (const prefs::ColorDialogSpec& d : prefs::colorDialogs()) {
        EXPECT_TRUE(texts.HasText(d.titleKey)) << d.titleKey;
        for (const prefs::ColorRowSpec& row : d.rows)
            EXPECT_TRUE(texts.HasText(row.captionKey)) << row.captionKey;
    }
    // Captions that the dialog table doesn't list, so they're named here by hand.
    for (const char* key : { "CadenaColorPreferences", "CadenaMax", "CadenaAvg", "CadenaMin",
             "CadenaDefault", "CadenaOK", "CadenaCancel" })
        EXPECT_TRUE(texts.HasText(key)) << key;
}

} // namespace
