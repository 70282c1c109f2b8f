/*
 * Interprets the analyser's text replies without touching the link: identity and log-store mode by
 * prefix, mode index by whole name.
 */
#include "q5xlib/AnalyserTexts.h"

namespace q5x {

int ModeIndex(std::string_view name)
{
    for (std::size_t i = 0; i < ModeTable.size(); ++i) {
        if (ModeTable[i] == name)
            return static_cast<int>(i);
    }
    return 0;
}

Q5xErrorCode ClassifyIdentity(std::string_view identity)
{
    constexpr std::string_view kFamily = "DREXO Q5";
    // Nine characters at least: that makes identity[8] valid and lets substr(9) return an empty
    // text instead of throwing for "DREXO Q57".
    if (!identity.starts_with(kFamily) || identity.size() < 9)
        return Q5X_NOT_AN_ANALYSER;
    // A second-generation model is refused as such whatever its model digit.
    if (identity.substr(9, 3) == "-II")
        return Q5X_SECOND_GENERATION;
    char model = identity[8];
    return model == '5' || model == '7' || model == '8' ? Q5X_OK : Q5X_NOT_AN_ANALYSER;
}

bool ModeAllowsLogStore(std::string_view mode, int revision)
{
    // Revision 2 takes "SCOPE" as well; other revisions, 0 included, need the "LOGGER" prefix.
    if (revision == 2)
        return !mode.starts_with("NONE");
    return mode.starts_with("LOGGER");
}

} // namespace q5x
