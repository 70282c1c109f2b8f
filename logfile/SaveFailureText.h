#pragma once
// What a failed write tells the user, wherever the program writes a file the user named.
#include "model/RecordListStore.h"

#include <string>

namespace logfile {

// Why a write failed, translated ("The disk is full."); `detail` is the system's description of
// a problem that has no words of its own here.
std::string SaveProblemText(SaveProblem problem, const std::string& detail);

// "Can not write file." and why, translated; `detail` is the system's description of a
// problem that has no words of its own here.
std::string SaveFailureText(SaveProblem problem, const std::string& detail);

} // namespace logfile
