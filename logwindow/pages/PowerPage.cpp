#include "logwindow/pages/PowerPage.h"

#include <QCheckBox>

namespace pages {

void PowerPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    if (!in.any({ CountPActiva, CountPReactiva, CountFactorPotencia, CountDFactorPotencia,
            CountCosenoPhi }))
        return;
    // With power records, a factor the log lacks is off rather than only hidden.
    for (const char* name : { "CheckPF", "CheckDPF", "CheckCosPhi" }) {
        if (!shownByRecords(in, name)) {
            auto* box = control<QCheckBox>(name);
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

} // namespace pages
