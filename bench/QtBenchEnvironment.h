#pragma once
// What a benchmark program with Qt sets up around its application object. Before it: the
// offscreen platform unless one is chosen, and, where the session gives no runtime folder, one
// of the program's own that goes when it ends (Qt would make one in the temporary folder and
// leave it there). Before the application ends: the objects cases keep for later cases, such
// as a prepared log window, go while it still runs; deleted after it, they would start timers
// in a thread without its event loop.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace bench {

class QtBenchEnvironment {
public:
    QtBenchEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime_.emplace(); // private to the user, as a runtime folder must be
            if (runtime_->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
        }
    }

private:
    std::optional<QTemporaryDir> runtime_;
};

inline std::vector<std::function<void()>>& keptObjectDrops()
{
    static std::vector<std::function<void()>> drops;
    return drops;
}

// `drop` runs when the program calls DropKeptObjects.
inline void DropAtApplicationEnd(std::function<void()> drop)
{
    keptObjectDrops().push_back(std::move(drop));
}

// Called by the main before its application object ends; the last kept goes first.
inline void DropKeptObjects()
{
    auto& drops = keptObjectDrops();
    while (!drops.empty()) {
        const std::function<void()> drop = std::move(drops.back());
        drops.pop_back();
        drop();
    }
}

} // namespace bench
