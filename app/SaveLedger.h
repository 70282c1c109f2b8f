#pragma once
// The list of saves in progress (logfile/ScratchLedger.h), kept in the program's state folder,
// which a restart of the machine does not empty: every start, the batch check's included,
// removes the scratch copies that saves of a killed run left beside their files, then lists
// its own saves there.
#include <filesystem>

void KeepSaveLedger();

// The folder of the list.
std::filesystem::path SaveLedgerFolder();
