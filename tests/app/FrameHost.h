#pragma once
// A main window with an MDI area and nothing else, for the log-opening tests.
#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "app/Utilities.h"
#include "logwindow/TVen.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <string_view>

class FrameHost final : public LogOpeningHost {
public:
    FrameHost()
    {
        frame.setCentralWidget(area);
        frame.show();
    }

    QList<TVen*> logWindows() const override
    {
        QList<TVen*> windows;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* w = qobject_cast<TVen*>(sub->widget()))
                windows.append(w);
        return windows;
    }
    QMdiArea* mdiArea() override { return area; }
    QWidget* dialogWindow() override { return dialogParent; }
    void setFileCommands(bool open) override { fileCommands = open; }
    void openLimitFile(const QString& path) override { limitFile = path; }
    void refreshActiveLog() override { ++refreshes; }
    void showLoadingForm(bool show) override
    {
        loadingShown = show;
        if (onLoadingForm)
            onLoadingForm(show);
    }
    // Marks every text that comes from the text table.
    QString text(std::string_view name) const override
    {
        return QStringLiteral("[%1]").arg(QLatin1String(name.data(), qsizetype(name.size())));
    }

    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
    bool fileCommands = false;
    QString limitFile;
    int refreshes = 0;
    bool loadingShown = false;
    std::function<void(bool shown)> onLoadingForm;
    // Where a read's progress stands; none by default, so no progress shows.
    QWidget* dialogParent = nullptr;
};

// Opens logs into a FrameHost with messages going to standard error; every window is closed
// unsaved afterwards, so no save question blocks the next test.
class LogOpeningFixture : public ::testing::Test {
protected:
    void SetUp() override { SetBatchMessages(true); }
    void TearDown() override
    {
        for (TVen* w : host.logWindows())
            w->Modified = 0;
        host.area->closeAllSubWindows();
        SetBatchMessages(false);
    }

    QTemporaryDir dir;
    FrameHost host;
    LogOpening opening { host };
};
