#pragma once
// The program's scratch folder: downloads, saved screens, exports and reports put their files
// here. It is private to the user (a 0700 folder named after the user under the system's
// temporary folder), emptied at start and removed at close.
#include <QString>

namespace platform {

class TempFolder {
public:
    // The folder, with a trailing '/': <temp>/Drexo-<user>/LumarixDB/. The temporary location
    // follows TMPDIR at each call.
    static QString Path();

    // Removes whatever a previous run left and creates the folder again. False when it could
    // not be made safely (for example when the user folder is a link or belongs to someone
    // else); the program then runs on without it.
    static bool Recreate();

    // Removes the folder with its contents, and the user folder around it when that is then
    // empty; links inside are removed, never followed.
    static void Remove();
};

} // namespace platform
