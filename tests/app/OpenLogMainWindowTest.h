#pragma once
// A main window with its log and chart-panel hosts, the stored colours loaded, that opens a
// wzd fixture as a second start would hand it over; every window closes unsaved afterwards.
#include "AppTestSupport.h"

#include "LogOpeningTestData.h"
#include "app/LogOpeningMainWindow.h"
#include "app/PanelHostMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "charts/GraficosPanel.h"
#include "logfile/WzdWriter.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "model/Records.h"
#include "prefs/ColorTable.h"
#include "tests/support/MadeLogs.h"
#include "tools/demolog/DemoLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>

#include <cstdint>
#include <string>
#include <vector>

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

    // A day of the demonstration log, every trend page of a logger, opened as the program opens
    // the log named at its start (a second start's hand-over would maximise the window), in
    // the main window at its default size when `placed`.
    TVen* openDemoLog(bool placed = true)
    {
        LogDocument document;
        demolog::MakeDemoDocument(document, 50, 1);
        return openDocument(document, placed);
    }

    // `document` saved and opened as openDemoLog opens its log.
    TVen* openDocument(LogDocument& document, bool placed = true)
    {
        if (placed) {
            window.resize(1024, 700);
            window.show();
        }
        const QString path = TempPath() + QStringLiteral("/logger.wzd");
        if (!logfile::SaveWzdFile(path.toStdString(), document))
            return nullptr;
        window.OpenFromCommandLine(path);
        QCoreApplication::processEvents();
        return logs.logWindows().isEmpty() ? nullptr : logs.logWindows().front();
    }

    // An analyser's log of `wiring` (by default 0: four voltages, four currents) with `count`
    // records of each of `kinds`, made and opened as the program opens the log named at its
    // start, in the main window at its default size.
    TVen* openAnalyserLog(std::vector<std::uint8_t> kinds, int count,
        const std::string& stem = "analyser", unsigned wiring = 0)
    {
        window.resize(1024, 700);
        window.show();
        wzdgen::LogSpec spec;
        spec.instrument = '4';
        spec.wiring = wiring;
        spec.kinds = std::move(kinds);
        spec.count = count;
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), stem);
        window.OpenFromCommandLine(QString::fromStdString(path.string()));
        QCoreApplication::processEvents();
        return logs.ActiveLog();
    }

    // A single-phase analyser's log with a record of every trend kind, wave events and inrush
    // captures: 17 tabs, more than the bar shows at the default window size. One phase keeps
    // the charts few: a page that draws at every switch costs a test most of its time.
    TVen* openEveryPageLog(const std::string& stem)
    {
        constexpr unsigned kSinglePhase = 5; // wiring code
        return openAnalyserLog(
            { RMSVoltPhN::KindTag, RMSCurrent::KindTag, Dip::KindTag, Swell::KindTag,
                PerfilRMS::KindTag, Transitorio::KindTag, Frecuencia::KindTag, UnbalanceVn::KindTag,
                PActiva::KindTag, PReactiva::KindTag, PAparente::KindTag, FactorPotencia::KindTag,
                ActLoadUnbalance::KindTag, EActiva::KindTag, LossActive::KindTag, Pst::KindTag,
                Mains1::KindTag, WHarm::KindTag, VHarm::KindTag, AHarm::KindTag, THD::KindTag,
                InrushCurrent::KindTag, EventoVelka::KindTag },
            6, stem, kSinglePhase);
    }

    // The charts a page of `log` shows, top to bottom.
    static std::vector<platform::Chart*> shownCharts(TVen& log, int page)
    {
        std::vector<platform::Chart*> shown;
        const charts::GraficosPanel& panel = log.panelOf(page);
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i])
                shown.push_back(panel.Graficos[i]);
        return shown;
    }

    TVP window;
    LogOpeningMainWindow logs { window };
    PanelHostMainWindow host { window, logs };
};
