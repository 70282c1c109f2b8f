#pragma once
// The marks scope guard lives with the log window, which switches marks off around its redraws.
#include "logwindow/MarksOff.h"
