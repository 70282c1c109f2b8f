#pragma once
// A main window with its log and chart-panel hosts, the stored colours loaded, that opens a
// wzd fixture as a second start would hand it over; every window closes unsaved afterwards.
#include "AppTestSupport.h"

#include "LogOpeningTestData.h"
#include "app/LogOpeningMainWindow.h"
#include "app/PanelHostMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logwindow/TVen.h"
#include "prefs/ColorTable.h"

#include <QFile>
#include <QMdiArea>

class OpenLogMainWindowTest : public MainWindowTest {
protected:
    OpenLogMainWindowTest()
    {
        SetBatchMessages(true);
        prefs::LoadColorTable(window.ColorTable, *platform::OpenSettings());
    }
    ~OpenLogMainWindowTest() override
    {
        closeLogs();
        SetBatchMessages(false);
    }

    // Closes every log window unsaved.
    void closeLogs()
    {
        for (TVen* w : logs.logWindows())
            w->Modified = 0;
        window.MdiArea->closeAllSubWindows();
    }

    TVen* open(const char* fixture = "families_v42.wzd")
    {
        const QString path = TempPath() + QStringLiteral("/log.wzd");
        QFile::copy(WzdFixture(fixture), path);
        window.AcceptHandOver(path);
        return logs.logWindows().isEmpty() ? nullptr : logs.logWindows().front();
    }

    TVP window;
    LogOpeningMainWindow logs { window };
    PanelHostMainWindow host { window, logs };
};
