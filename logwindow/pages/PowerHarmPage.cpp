#include "logwindow/pages/PowerHarmPage.h"

namespace pages {

void PowerHarmPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    const bool powerHarmonics =
        in.any({ CountKFactorW, CountWHarm, CountTHDW, CountTHDW_GF, CountTHDW_GR });
    setOption("ArmWHistogram", powerHarmonics);
    setOption("ArmWTimeEvol", powerHarmonics);
    setOption("ArmWPhaseAngle",
        in.any({ CountTagc }) ||
            (in.instrument == Instrument::AnalyserQ56 && in.any({ CountWHarm })));
}

} // namespace pages
