#pragma once
// What a text export reads of a log window: its log and time window, the channels the created
// charts of its pages select and the channels of its event pages.
#include "export/core/ExportOptions.h"

class TVen;

exportcore::ExportLogView ExportViewOf(const TVen& window);
