#pragma once
// The counters live with the kind table that names them.
#include "model/RecordCounters.h"
