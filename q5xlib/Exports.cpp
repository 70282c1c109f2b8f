// The library's exported functions. Every failure leaves as a result code; nothing is thrown
// across this border.
#include "q5xlib/AnalyserLink.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/DrexoQ5x.h"
#include "q5xlib/LibraryFiles.h"

#include <cstring>

using namespace q5x;

namespace {

// The data revision of the log-store files this library writes.
constexpr std::int32_t kLibraryDataRevision = 2;
// The version that came with program build 4600.
constexpr char kLibraryVersion[] = "1.1.0.12";
constexpr std::size_t kMaxLimitPath = 99;

AnalyserLink& Link()
{
    // Built on first use and shared by all the exports, so the port that Connect opens is still
    // open for the calls that follow.
    static AnalyserLink link;
    return link;
}

// failed: what the export returns when something inside it throws.
template<class Body>
std::int32_t Guarded(Body body, std::int32_t failed = Q5X_COMMUNICATION_ERROR) noexcept
{
    // The catch-all is what lets this function be noexcept: a std::bad_alloc from a string or
    // vector inside `body` becomes `failed` instead of ending the program.
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

std::string FolderText(const char* folder)
{
    // A std::string cannot be made from a null pointer, so a missing folder becomes empty text.
    return folder != nullptr ? folder : "";
}

// The shared start of the exports that need an analyser on hold. One that has stopped
// answering is not asked again: its caller learns that nothing was sent.
Q5xErrorCode ConnectedAndOnHold(AnalyserLink& link)
{
    if (!link.IsOpen())
        return Q5X_NOT_CONNECTED;
    return link.Gone() ? Q5X_NO_ANSWER : link.CheckHold();
}

Q5xErrorCode Convert(const char* folder, const char* fileName, const char* outputFolder,
    Q5xErrorCode (*convert)(std::FILE*, const std::string&))
{
    // No link is used here, so files can be converted with no port open. The converter only
    // borrows the stream; FilePtr closes it on return and on a throw, which the caller sees as
    // Q5X_COMMUNICATION_ERROR.
    return Guarded([&]() -> Q5xErrorCode {
        FilePtr input = OpenInputFile(folder, fileName);
        if (!input)
            return Q5X_CANNOT_OPEN_INPUT;
        return convert(input.get(), FolderText(outputFolder));
    });
}

bool IsActiveScreen(const char* screen)
{
    // Only these two spellings and null mean the active screen; "Active" would be passed on as the
    // name of a screen.
    return screen == nullptr || std::strcmp(screen, "ACTIVE") == 0 ||
        std::strcmp(screen, "active") == 0;
}

} // namespace

extern "C" {

Q5xErrorCode DrexoQ5x_BindPort(int32_t port, const char* devicePath)
{
    return Guarded([&]() -> Q5xErrorCode {
        Link().Resume();
        return Link().Bindings().Bind(port, devicePath != nullptr ? devicePath : "")
            ? Q5X_OK
            : Q5X_PORT_NUMBER_UNUSABLE;
    });
}

Q5xErrorCode DrexoQ5x_InitCommunication(int32_t port, int32_t rate, char* identity)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        // A port that did not open is returned at once; the steps after this each run only when
        // the one before gave Q5X_OK, so `result` holds the first failure.
        if (Q5xErrorCode open = link.OpenPort(port, rate); open != Q5X_OK)
            return open;
        Q5xErrorCode result = link.SearchRate();
        if (result == Q5X_OK)
            result = link.ReadIdentity(identity);
        if (result == Q5X_OK)
            result = link.CheckIdentity();
        // Reached after success and failure alike, so the caller still has to call Connect before
        // using the analyser. The result of closing is dropped in favour of the first failure.
        link.ClosePort();
        return result;
    });
}

Q5xErrorCode DrexoQ5x_Connect(int32_t port, int32_t rate, const char*)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        // Unlike InitCommunication, this does not search for the rate, and it does not close the
        // port itself, even when a check fails. DrexoQ5x_Disconnect does that.
        Q5xErrorCode result = link.OpenPort(port, rate);
        if (result == Q5X_OK)
            result = link.CheckIdentity();
        if (result == Q5X_OK)
            result = link.CheckRevision();
        return result;
    });
}

Q5xErrorCode DrexoQ5x_Disconnect(void)
{
    return Guarded([]() -> Q5xErrorCode {
        Link().Resume();
        return Link().ClosePort();
    });
}

Q5xErrorCode DrexoQ5x_Abort(void)
{
    // The Q5X_OK below says nothing about a download in progress: a log-store download that finds
    // the link aborted returns Q5X_COMMUNICATION_ERROR itself and writes no list of losses.
    Link().Abort();
    return Q5X_OK;
}

Q5xErrorCode DrexoQ5x_GetLogStore(const char* folder, const char* fileName)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        if (!link.IsOpen())
            return Q5X_NOT_CONNECTED;
        // Every failure of the mode check is reported as Q5X_WRONG_MODE here, whereas
        // DrexoQ5x_QueryAllBMP passes the check's own code on.
        if (link.CheckMode() != Q5X_OK)
            return Q5X_WRONG_MODE;
        if (Q5xErrorCode hold = link.CheckHold(); hold != Q5X_OK)
            return hold;
        // Created only after the port, mode and hold checks, so a refusal by those leaves no empty
        // file behind. A later failure does leave the file, and the same name is then refused with
        // Q5X_NAME_EMPTY_OR_FILE_EXISTS until it is removed.
        FilePtr file;
        if (Q5xErrorCode created = CreateOutputFile(folder, fileName, file); created != Q5X_OK)
            return created;
        if (Q5xErrorCode revision = link.CheckRevision(); revision != Q5X_OK)
            return revision;
        return DownloadLogStore(link, file.get(), FolderText(folder));
    });
}

Q5xErrorCode DrexoQ5x_QueryInstrumentMode(int32_t* mode)
{
    return Guarded([&]() -> Q5xErrorCode {
        std::int32_t index = 0;
        Q5xErrorCode result = Link().QueryMode(index);
        // Written even when the query failed, with 0 unless QueryMode set something else, so the
        // caller must look at the result first.
        if (mode != nullptr)
            *mode = index;
        return result;
    });
}

uint32_t DrexoQ5x_QueryBytesReceived(void)
{
    // The log-store download sets this count back to 0 for each reply it starts, so it drops
    // between waveform channels and again before the events.
    return Link().BytesReceived();
}

uint32_t DrexoQ5x_QueryStoreSize(void)
{
    // The trend download sets this from the number that follows "QS 0", before the transfer
    // begins.
    return Link().StoreSize();
}

Q5xErrorCode DrexoQ5x_DrexoQ5x_ConvertToCSV(
    const char* folder, const char* fileName, const char* outputFolder)
{
    return Convert(folder, fileName, outputFolder, ConvertTrendsToCsv);
}

Q5xErrorCode DrexoQ5x_DrexoQ5x_ConvertEventToCSV(
    const char* folder, const char* fileName, const char* outputFolder)
{
    return Convert(folder, fileName, outputFolder, ConvertEventsToCsv);
}

int32_t DrexoQ5x_QueryDLLDataRevisionNr(void)
{
    return kLibraryDataRevision;
}

const char* DrexoQ5x_QueryDLLVersion(void)
{
    return kLibraryVersion;
}

int32_t DrexoQ5x_QueryInstrumentDataRevisionNr(void)
{
    // A revision that cannot be read comes back as 0, and the second argument makes a throw do the
    // same. A closed port is the exception: its error code is returned in the revision's place.
    return Guarded(
        []() -> Q5xErrorCode {
            AnalyserLink& link = Link();
            if (!link.IsOpen())
                return Q5X_NOT_CONNECTED;
            std::int32_t revision = 0;
            return link.QueryRevision(revision) == Q5X_OK ? revision : 0;
        },
        0);
}

Q5xErrorCode DrexoQ5x_ProgramLimits(const char* folder, const char* fileName, int32_t slot)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        if (Q5xErrorCode ready = ConnectedAndOnHold(link); ready != Q5X_OK)
            return ready;
        // Checked here because OpenInputFile would only return null, and the caller could not tell
        // an empty name from a file that is not there.
        if (fileName == nullptr || *fileName == 0)
            return Q5X_NAME_EMPTY_OR_FILE_EXISTS;
        // A limit file's path holds at most 99 characters.
        std::string path;
        // JoinPath alone would accept up to 199 characters. `path` serves this length check only,
        // as OpenInputFile joins the two parts again.
        if (!JoinPath(folder, fileName, path) || path.size() > kMaxLimitPath)
            return Q5X_CANNOT_OPEN_INPUT;
        FilePtr input = OpenInputFile(folder, fileName);
        if (!input)
            return Q5X_CANNOT_OPEN_INPUT;
        return ProgramLimitFile(link, input.get(), slot);
    });
}

Q5xErrorCode DrexoQ5x_InstrumentHold(void)
{
    return Guarded([]() -> Q5xErrorCode { return Link().HoldInstrument(); });
}

Q5xErrorCode DrexoQ5x_QueryBMP(const char* folder, const char* fileName)
{
    // A null screen stands for the active one.
    return DrexoQ5x_QueryAllBMP(folder, fileName, nullptr);
}

Q5xErrorCode DrexoQ5x_QueryAllBMP(const char* folder, const char* fileName, const char* screen)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        if (Q5xErrorCode ready = ConnectedAndOnHold(link); ready != Q5X_OK)
            return ready;
        bool active = IsActiveScreen(screen);
        // Only the active screen depends on the analyser's mode; a screen asked for by name is
        // fetched without this check.
        if (active) {
            if (Q5xErrorCode mode = link.CheckMode(); mode != Q5X_OK)
                return mode;
        }
        FilePtr file;
        if (Q5xErrorCode created = CreateOutputFile(folder, fileName, file); created != Q5X_OK)
            return created;
        // Null, "ACTIVE" and "active" all reach DownloadScreen as null, so it has one form of the
        // active screen to handle.
        return DownloadScreen(link, file.get(), FolderText(folder), active ? nullptr : screen);
    });
}

Q5xErrorCode DrexoQ5x_QueryAvailableBMPInfo(const char* folder, const char* fileName)
{
    return Guarded([&]() -> Q5xErrorCode {
        AnalyserLink& link = Link();
        if (Q5xErrorCode ready = ConnectedAndOnHold(link); ready != Q5X_OK)
            return ready;
        FilePtr file;
        if (Q5xErrorCode created = CreateOutputFile(folder, fileName, file); created != Q5X_OK)
            return created;
        return WriteScreenList(link, file.get());
    });
}

} // extern "C"
