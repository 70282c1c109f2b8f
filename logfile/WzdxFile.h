#pragma once

#include "model/LogDocument.h"

#include <cstdint>
#include <filesystem>
#include <string>

// A log saved as or loaded from a wzdx file through its record list's store; a list without a
// store gets the wzdx store first.
void InstallWzdxStore(qz::vector& records);

// Saves the log with a header built from its configuration. On failure, or when the progress
// stops it, the file at path is left as it was.
StoreResult SaveWzdx(
    LogDocument& log, const std::filesystem::path& path, const SaveProgress& progress = {});

// Loads a wzdx file into an empty log. On failure the log holds no records.
StoreResult LoadWzdx(LogDocument& log, const std::filesystem::path& path);

// Why a wzdx file did not load, in the terms a user can act on, from the file's own header.
enum class WzdxRefusal : std::uint8_t {
    Unreadable, // missing, no regular file, or not readable by this user
    NotWzdx, // some other kind of file
    NewerLayout, // a wzdx log of a layout this program does not know
    UnfinishedSave, // a save into the file itself ended part way: its journal lies beside it
    Damaged, // a wzdx log whose contents do not hold together
};
struct WzdxRefusalReason {
    WzdxRefusal refusal = WzdxRefusal::Damaged;
    std::string detail; // why an unreadable file cannot be read, else empty
};
WzdxRefusalReason RefusalOfWzdx(const std::filesystem::path& path);
