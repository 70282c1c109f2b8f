#include "logwindow/pages/HarmonicsPage.h"

#include "logwindow/TVen.h"

#include <QComboBox>

namespace pages {

void HarmonicsPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    // The two interharmonic counts weigh twice in the sum, which changes nothing about
    // whether it is 0.
    const bool harmonics = in.any({ CountVHarm, CountAHarm, CountTHD_GR, CountTHD_GF, CountTHD_SR,
        CountTHD_SF, CountTHDV, CountTHDA, CountInterVHarm, CountInterAHarm, CountKFactorA,
        CountTagAV, CountTagAA, CountTagbV, CountTagbA });
    setOption("ArmHistogram", harmonics);
    setOption("ArmTimeEvol", harmonics);
    if (in.instrument == Instrument::AnalyserQ56 || in.instrument == Instrument::AnalyserLogStore) {
        setOption("ArmPhaseAngle", in.any({ CountVHarm, CountAHarm }));
    } else {
        QWidget* phaseAngle = control("ArmPhaseAngle");
        phaseAngle->setVisible(phaseAngle->isEnabled());
    }
    control("CheckKFactorA")->setEnabled(in.any({ CountKFactorA }));
}

void HarmonicsPage::showFirstItems()
{
    const TVen& w = window();
    const auto has = [&w](Counter c) { return w.count(c) != 0; };
    if (w.Config.instrumentType != Instrument::AnalyserQ56 ||
        (!has(CountVHarm) && !has(CountAHarm)))
        return;
    auto* selector = control<QComboBox>("SelectorHarm");
    selector->setVisible(true);
    selector->setEnabled(
        (has(CountVHarm) && has(CountMedidaFundV) &&
            (has(CountMedidaV) || has(CountRMSVoltPhN) || has(CountRMSVoltPhPh))) ||
        (has(CountAHarm) && has(CountMedidaFundA) && (has(CountMedidaA) || has(CountRMSCurrent))));
}

} // namespace pages
