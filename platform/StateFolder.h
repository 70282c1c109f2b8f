#pragma once
// The program's state that a restart of the machine must keep, unlike the temporary folder:
// $XDG_STATE_HOME/DREXO/Lumarix Classic/, or ~/.local/state/DREXO/Lumarix Classic/ when the
// variable is unset.
#include <QString>

namespace platform {

class StateFolder {
public:
    // The folder, with a trailing '/'; follows XDG_STATE_HOME at each call.
    static QString Path();

    // Makes the folder (and those above it) when it is missing; false when it cannot be made.
    static bool Make();
};

} // namespace platform
