// The analyser library's exported functions as the program looks them up with dlsym, and the
// result codes they return. Plain C so that the program needs nothing else of the library.
#ifndef DREXO_Q5X_H
#define DREXO_Q5X_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DREXO_Q5X_API __attribute__((visibility("default")))

typedef int32_t Q5xErrorCode;

enum Q5xResult {
    Q5X_OK = 0,
    Q5X_PORT_NUMBER_UNUSABLE = 1, // 256 or above, or negative
    Q5X_PORT_UNAVAILABLE = 2, // already open, missing, busy or refusing the line settings
    Q5X_RATE_NOT_SUPPORTED = 3,
    Q5X_NO_ANSWER = 4, // also: the analyser had stopped answering, and nothing was sent
    Q5X_NOT_AN_ANALYSER = 5,
    Q5X_NOT_CONNECTED = 6,
    Q5X_WRONG_MODE = 7,
    Q5X_NOT_ON_HOLD = 8,
    Q5X_NAME_EMPTY_OR_FILE_EXISTS = 9,
    Q5X_CANNOT_CREATE_FILE = 10,
    Q5X_COMMUNICATION_ERROR = 11,
    Q5X_REVISION_NOT_SUPPORTED = 12,
    Q5X_CANNOT_OPEN_INPUT = 13,
    Q5X_NO_USABLE_DATA = 14,
    Q5X_NOT_ALL_CONVERTED = 15,
    Q5X_SECOND_GENERATION = 16,
};

// Linux has no COM numbers: the program binds each port number it offers to a device path
// (for example /dev/ttyUSB0) before passing that number. An unbound number n opens
// /dev/ttyS(n-1). A null or empty path removes the binding. Returns 0, or 1 for a number
// outside 0 to 255.
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_BindPort(int32_t port, const char* devicePath);

// identity: at least 101 bytes.
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_InitCommunication(int32_t port, int32_t rate, char* identity);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_Connect(int32_t port, int32_t rate, const char* unused);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_Disconnect(void);
// Called from another thread: the call running on the link gives up at its next wait for
// the line (within about a second) with a failure code. The link stays refused until
// DrexoQ5x_Disconnect or DrexoQ5x_BindPort.
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_Abort(void);
// When the log store lacks pieces the analyser recorded, the download writes the text file
// DREXO_Q5X_LOST_FILE beside it, one line per run of pieces left out:
// "piece,cause,first,last,total". piece: records (trend records), channels (waveform
// channels, numbered in the order of the analyser's channel list) or events (lines of its
// event list); cause: check (its data kept failing the block check), silent (the analyser
// did not send it) or unasked (not asked for, as the analyser had stopped answering);
// numbers from 1, total 0 when the analyser never gave its count (the run is then all of
// them). With the result 11 the file's presence says that the log store holds everything
// that came and can be opened. Every download removes the file first.
#define DREXO_Q5X_LOST_FILE "lost.txt"
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_GetLogStore(const char* folder, const char* fileName);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_QueryInstrumentMode(int32_t* mode);
// The two progress counters may be read from another thread while a download runs.
DREXO_Q5X_API uint32_t DrexoQ5x_QueryBytesReceived(void);
DREXO_Q5X_API uint32_t DrexoQ5x_QueryStoreSize(void);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_DrexoQ5x_ConvertToCSV(
    const char* folder, const char* fileName, const char* outputFolder);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_DrexoQ5x_ConvertEventToCSV(
    const char* folder, const char* fileName, const char* outputFolder);
DREXO_Q5X_API int32_t DrexoQ5x_QueryDLLDataRevisionNr(void);
// The library's own version, four dotted numbers ("1.1.0.12"): Linux keeps no version resource
// in a library file.
DREXO_Q5X_API const char* DrexoQ5x_QueryDLLVersion(void);
// The analyser's data revision, 0 when the query failed, 6 without a connection.
DREXO_Q5X_API int32_t DrexoQ5x_QueryInstrumentDataRevisionNr(void);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_ProgramLimits(
    const char* folder, const char* fileName, int32_t slot);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_InstrumentHold(void);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_QueryBMP(const char* folder, const char* fileName);
// screen: null, "ACTIVE" or "active" for the current screen, else a stored screen's name.
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_QueryAllBMP(
    const char* folder, const char* fileName, const char* screen);
DREXO_Q5X_API Q5xErrorCode DrexoQ5x_QueryAvailableBMPInfo(const char* folder, const char* fileName);

// Pointer types for dlsym.
typedef Q5xErrorCode (*DrexoQ5x_BindPort_t)(int32_t, const char*);
typedef Q5xErrorCode (*DrexoQ5x_InitCommunication_t)(int32_t, int32_t, char*);
typedef Q5xErrorCode (*DrexoQ5x_Connect_t)(int32_t, int32_t, const char*);
typedef Q5xErrorCode (*DrexoQ5x_Disconnect_t)(void);
typedef Q5xErrorCode (*DrexoQ5x_Abort_t)(void);
typedef Q5xErrorCode (*DrexoQ5x_GetLogStore_t)(const char*, const char*);
typedef Q5xErrorCode (*DrexoQ5x_QueryInstrumentMode_t)(int32_t*);
typedef uint32_t (*DrexoQ5x_QueryBytesReceived_t)(void);
typedef uint32_t (*DrexoQ5x_QueryStoreSize_t)(void);
typedef Q5xErrorCode (*DrexoQ5x_DrexoQ5x_ConvertToCSV_t)(const char*, const char*, const char*);
typedef Q5xErrorCode (*DrexoQ5x_DrexoQ5x_ConvertEventToCSV_t)(
    const char*, const char*, const char*);
typedef int32_t (*DrexoQ5x_QueryDLLDataRevisionNr_t)(void);
typedef const char* (*DrexoQ5x_QueryDLLVersion_t)(void);
typedef int32_t (*DrexoQ5x_QueryInstrumentDataRevisionNr_t)(void);
typedef Q5xErrorCode (*DrexoQ5x_ProgramLimits_t)(const char*, const char*, int32_t);
typedef Q5xErrorCode (*DrexoQ5x_InstrumentHold_t)(void);
typedef Q5xErrorCode (*DrexoQ5x_QueryBMP_t)(const char*, const char*);
typedef Q5xErrorCode (*DrexoQ5x_QueryAllBMP_t)(const char*, const char*, const char*);
typedef Q5xErrorCode (*DrexoQ5x_QueryAvailableBMPInfo_t)(const char*, const char*);

#ifdef __cplusplus
}
#endif

#endif
