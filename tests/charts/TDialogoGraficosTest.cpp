/*
 * Checks the dialog that sets the scale of a chart's vertical axis, by hand or automatically.
 * Prepare ties it to one axis of a chart in the panel or refuses; the edits are then checked on
 * leaving a field and again on OK, which writes the outcome to the panel's flags and limits. The
 * tests call the handlers directly and collect warnings through a callback.
 */
#include "charts/TDialogoGraficos.h"
#include "charts/GraficosPanel.h"
#include "platform/chart/Chart.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using charts::GraficosPanel;
using charts::TDialogoGraficos;
using platform::ChartAxisId;

class ScaleDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These three charts take part in apply-to-all. Chart 6 is left uncreated and chart 0,
        // created below, lies outside the group, so a test can see that both are passed over.
        for (int i : { 4, 5, 7 }) {
            panel.Creado[i] = panel.Visible[i] = true;
            panel.CrearGrafico(i, &sheet);
            platform::ChartSeries& s = panel.Graficos[i]->addSeries(platform::SeriesKind::Line);
            s.setData({ 0, 1 }, { 10, 20 });
            panel.Graficos[i]->leftAxis().setMinMax(10, 20);
        }
        panel.Creado[0] = panel.Visible[0] = true;
        panel.CrearGrafico(0, &sheet);
        dialog.warn = [this](const QString& text) { warnings << text; };
    }
    platform::Chart& chart(int i) { return *panel.Graficos[i]; }

    // Declared before the panel, it is destroyed after it; the charts are created with a pointer
    // to it.
    QWidget sheet;
    GraficosPanel panel;
    TDialogoGraficos dialog;
    QStringList warnings;
};

TEST_F(ScaleDialog, EditsRefuseBadNumbersAndShowTheAxisAgain)
{
    ASSERT_TRUE(dialog.Prepare(panel, chart(5), ChartAxisId::Left, false));
    dialog.RBManual->click();
    struct Case {
        const char* min;
        const char* max;
        bool leaveMax;
        const char* warning;
    };
    // leaveMax picks the field that is left, and that field must show the axis value again. Equal
    // limits are refused like reversed ones.
    const Case cases[] = {
        { "100", "50", false, "Maximum must be higher than minimum" },
        { "10", "x", true, "Maximum value: Invalid format. (Use ##,###)" },
        { "y", "20", false, "Minimum value: Invalid format. (Use ##,###)" },
        { "15", "15", true, "Maximum must be higher than minimum" },
    };
    for (const Case& c : cases) {
        warnings.clear();
        dialog.EscalaInf->setText(c.min);
        dialog.EscalaSup->setText(c.max);
        EXPECT_FALSE(c.leaveMax ? dialog.EscalaSupExit() : dialog.EscalaInfExit());
        EXPECT_EQ(warnings, QStringList { c.warning });
        EXPECT_EQ(
            (c.leaveMax ? dialog.EscalaSup : dialog.EscalaInf)->text(), c.leaveMax ? "20" : "10");
    }
}

TEST_F(ScaleDialog, OkChecksAgainAndApplyToAllSetsTheCreatedChartsOfTheGroup)
{
    ASSERT_TRUE(dialog.Prepare(panel, chart(5), ChartAxisId::Left, true));
    EXPECT_FALSE(dialog.CBApplyToAll->isChecked());
    dialog.RBManual->click();
    dialog.EscalaInf->setText("30");
    dialog.EscalaSup->setText("5");
    // No exit handler has run on these texts, so OK itself has to refuse 30 above 5.
    dialog.BotonOKClick();
    EXPECT_FALSE(panel.ManualIzquierda[5]);
    EXPECT_EQ(warnings.size(), 1);

    // Written with the decimal sign of the default locale.
    dialog.EscalaInf->setText(QLocale().toString(-1.5));
    dialog.EscalaSup->setText("40");
    dialog.CBApplyToAll->setChecked(true);
    dialog.BotonOKClick();
    for (int j : { 4, 5, 7 }) {
        EXPECT_TRUE(panel.ManualIzquierda[j]) << j;
        // Upper limits sit at index j and lower ones at 8 + j: chart 5 uses 5 and 13.
        EXPECT_EQ(panel.LimitesManuales[j], 40);
        EXPECT_EQ(panel.LimitesManuales[8 + j], -1.5);
    }
    EXPECT_FALSE(panel.ManualIzquierda[6] || panel.ManualIzquierda[0]);
    EXPECT_EQ(chart(7).leftAxis().maximum(), 40);
}

TEST_F(ScaleDialog, AutomaticActsOnOkOnlyAndClearsBothAxes)
{
    panel.ManualIzquierda[5] = panel.ManualDerecha[5] = true;
    ASSERT_TRUE(dialog.Prepare(panel, chart(5), ChartAxisId::Right, false));
    EXPECT_TRUE(dialog.RBManual->isChecked());
    dialog.RBAutomatic->click();
    EXPECT_TRUE(panel.ManualDerecha[5]); // Cancel would change nothing
    // Opened for the right axis, the dialog still clears the manual flag of the left one.
    dialog.BotonOKClick();
    EXPECT_FALSE(panel.ManualIzquierda[5] || panel.ManualDerecha[5]);
}

TEST_F(ScaleDialog, OpensOnVerticalAxesOfThePanelsChartsOnly)
{
    chart(4).leftAxis().setTitle(" ");
    // With the last argument true, an axis titled with one space is refused; with false it is
    // accepted.
    EXPECT_FALSE(dialog.Prepare(panel, chart(4), ChartAxisId::Left, true));
    EXPECT_TRUE(dialog.Prepare(panel, chart(4), ChartAxisId::Left, false));
    EXPECT_FALSE(dialog.Prepare(panel, chart(5), ChartAxisId::Bottom, true));
    platform::Chart stranger;
    EXPECT_FALSE(dialog.Prepare(panel, stranger, ChartAxisId::Left, false));
}

TEST_F(ScaleDialog, MarksAreOffWhileTheScaleChangesAndAChartGoneMeanwhileIsLeftAlone)
{
    bool marks = true;
    QList<bool> switched;
    dialog.maxMinOn = [&] { return marks; };
    dialog.setMaxMinOn = [&](bool on) {
        marks = on;
        switched << on;
    };
    ASSERT_TRUE(dialog.Prepare(panel, chart(7), ChartAxisId::Left, false));
    // The marks are on beforehand, so OK has to switch them off and then on again.
    dialog.BotonOKClick();
    EXPECT_EQ(switched, (QList<bool> { false, true }));

    ASSERT_TRUE(dialog.Prepare(panel, chart(7), ChartAxisId::Left, false));
    panel.BorrarGrafico(7);
    // For a chart still in the panel, Manual would set the flag checked below.
    dialog.RBManual->setChecked(true);
    dialog.BotonOKClick();
    EXPECT_FALSE(panel.ManualIzquierda[7]);
}

} // namespace
