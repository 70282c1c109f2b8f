/*
 * Saves and loads a log as a wzdx file through the store in its record list, and finds the reason
 * when a load failed. Saving and loading both make sure of a store first, then hand it the
 * configuration and screens. The refusal check looks at the file afresh, from access through
 * header to journal, so damage is what remains when no other reason fits.
 */
#include "logfile/WzdxFile.h"

#include "logfile/FileAccess.h"
#include "logfile/OpenRefusal.h"
#include "logfile/WzdxSchema.h"
#include "logfile/WzdxSqlite.h"
#include "logfile/WzdxStore.h"
#include "model/QzConfiguration.h"

#include <cerrno>
#include <fstream>

void InstallWzdxStore(qz::vector& records)
{
    // A list that already has a store keeps it.
    if (!records.Store())
        records.InstallStore(std::make_unique<WzdxStore>());
}

StoreResult SaveWzdx(
    LogDocument& log, const std::filesystem::path& path, const SaveProgress& progress)
{
    InstallWzdxStore(log.Records);
    qz::Configuration header = BuildWzdxHeader(log.Config);
    return log.Records.Save(path, header, log.Screens, progress);
}

StoreResult LoadWzdx(LogDocument& log, const std::filesystem::path& path)
{
    InstallWzdxStore(log.Records);
    return log.Records.Load(path, log.Config, log.Screens);
}

WzdxRefusalReason RefusalOfWzdx(const std::filesystem::path& path)
{
    if (const logfile::OpenFailure refused = logfile::RefusalOfPath(path))
        return { WzdxRefusal::Unreadable, logfile::OpenRefusalText(refused) };
    // A stream need not set an error number when it fails to open; EACCES stands in for 0.
    if (std::ifstream file(path, std::ios::binary); !file)
        return { WzdxRefusal::Unreadable,
            logfile::OpenRefusalText(logfile::RefusalOfError(path, errno != 0 ? errno : EACCES)) };
    std::error_code error;
    const std::optional<DatabaseHeader> header = ReadDatabaseHeader(path);
    // A file shorter than the database header yields no header and counts as another kind of file.
    if (!header || !header->IsDatabase() || header->ApplicationId() != wzdx::ApplicationId)
        return { WzdxRefusal::NotWzdx, {} };
    if (header->UserVersion() > wzdx::SchemaVersion)
        return { WzdxRefusal::NewerLayout, {} };
    // A reader cannot undo the part of the save the journal records: the file stands half
    // written until a writer does.
    if (std::filesystem::file_size(path.string() + "-journal", error) > 0 && !error)
        return { WzdxRefusal::UnfinishedSave, {} };
    return { WzdxRefusal::Damaged, {} };
}
