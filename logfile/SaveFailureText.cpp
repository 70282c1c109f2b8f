/*
 * Turns the kind of a failed write into translated sentences, leaving the system's description as
 * it is for the kinds without one.
 */
#include "logfile/SaveFailureText.h"

#include "logfile/WzdTexts.h"
#include "texts/Catalogue.h"

namespace logfile {

std::string SaveProblemText(SaveProblem problem, const std::string& detail)
{
    switch (problem) {
    case SaveProblem::DiskFull:
        return texts::Catalogue(N_("The disk is full."));
    case SaveProblem::ReadOnly:
        return texts::Catalogue(N_("The file or its folder is read-only."));
    case SaveProblem::NoFolder:
        return texts::Catalogue(N_("The folder does not exist."));
    case SaveProblem::ImpossibleTime:
        return texts::Catalogue(N_("The log holds a record with an impossible date."));
    case SaveProblem::None:
    case SaveProblem::Other:
        break;
    }
    return detail;
}

std::string SaveFailureText(SaveProblem problem, const std::string& detail)
{
    const std::string why = SaveProblemText(problem, detail);
    const std::string message = texts::Catalogue(wzd::kCantWriteFile);
    // The reason is empty when the problem has no sentence and the caller gave no detail; the
    // message then stands alone, without a trailing space.
    return why.empty() ? message : message + ' ' + why;
}

} // namespace logfile
