#pragma once

#include "model/LogDocument.h"

#include <filesystem>

// A log saved as or loaded from a wzdx file through its record list's store; a list without a
// store gets the wzdx store first.
void InstallWzdxStore(qz::vector& records);

// Saves the log with a header built from its configuration. On failure the file at path is
// left as it was.
StoreResult SaveWzdx(LogDocument& log, const std::filesystem::path& path);

// Loads a wzdx file into an empty log. On failure the log holds no records.
StoreResult LoadWzdx(LogDocument& log, const std::filesystem::path& path);
