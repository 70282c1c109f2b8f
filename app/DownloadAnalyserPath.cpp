#include "app/DownloadAnalyserPath.h"

void RunAnalyserPath(TDialDescarga& /*dialog*/, std::function<void(bool opened)> done)
{
    // No analyser download yet: nothing answers on this path.
    done(false);
}
