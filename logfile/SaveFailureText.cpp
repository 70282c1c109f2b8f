#include "logfile/SaveFailureText.h"

#include "logfile/WzdTexts.h"
#include "texts/Catalogue.h"

namespace logfile {

std::string SaveFailureText(SaveProblem problem, const std::string& detail)
{
    std::string why;
    switch (problem) {
    case SaveProblem::DiskFull:
        why = texts::Catalogue(N_("The disk is full."));
        break;
    case SaveProblem::ReadOnly:
        why = texts::Catalogue(N_("The file or its folder is read-only."));
        break;
    case SaveProblem::NoFolder:
        why = texts::Catalogue(N_("The folder does not exist."));
        break;
    case SaveProblem::ImpossibleTime:
        why = texts::Catalogue(N_("The log holds a record with an impossible date."));
        break;
    case SaveProblem::None:
    case SaveProblem::Other:
        why = detail;
        break;
    }
    const std::string message = texts::Catalogue(wzd::kCantWriteFile);
    return why.empty() ? message : message + ' ' + why;
}

} // namespace logfile
