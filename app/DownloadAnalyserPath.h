#pragma once
// The analyser path of the download dialog: tries the port for a Q5x analyser through the
// analyser library and, when one answers, downloads it and opens the log.
#include <functional>

class TDialDescarga;

// Reports through `done` whether an analyser log was opened; false lets the dialog go on
// with the logger probe. May report later, from the event loop.
void RunAnalyserPath(TDialDescarga& dialog, std::function<void(bool opened)> done);
