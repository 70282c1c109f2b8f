// usage: lumarix_capturedemo --wzd FOLDER | PREFIX
// Writes the generated logs as wzd files, or shows each in a log window and saves
// PREFIX-<page>.png of the pages that draw it.
#include "charts/PanelHost.h"
#include "logfile/WzdWriter.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/ScreensPage.h"
#include "tools/capturedemo/CaptureDemoLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The colour dialogs' defaults, as a fresh installation shows them.
class DefaultColors final : public charts::PanelHost {
public:
    // Replaces the zeros of the initialiser with the never-set mark in each entry, so no entry
    // passes for a chosen colour.
    DefaultColors() { table_.fill(charts::kColorNeverSet); }
    // Tests the widget itself first, then each parent in turn, so the nearest ancestor that bears
    // a page's sheet name decides. Gives -1 when the top is reached without a match, and for null.
    int pageOfSheet(const QWidget* sheet) const override
    {
        // Charts sit inside their page's sheet.
        for (const QWidget* w = sheet; w; w = w->parentWidget())
            for (int p = 0; p < LogPage::Count; ++p)
                if (w->objectName() == QLatin1String(Pages[std::size_t(p)].sheetName))
                    return p;
        return -1;
    }
    // The span looks into table_ itself: a colour written through it is seen by each window that
    // shares this host.
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override { return table_; }
    std::uint32_t defaultColor(int entry) const override { return prefs::DefaultColor(entry); }
    QMenu* chartPopupMenu() const override { return nullptr; }
    void refreshActiveLog() override { }
    void switchCursorsOn() override { }

private:
    std::array<std::uint32_t, charts::kColorTableSize> table_ {};
};

// A window on its own whose panels share the default colours.
class DemoHost final : public LogWindowHost {
public:
    charts::PanelHost* panelHost() const override
    {
        // Built at the first call and kept until the program ends, so the pointer stays good after
        // the window that asked for it is gone.
        static DefaultColors colors;
        return &colors;
    }
};

using Maker = std::function<void(LogDocument&)>;

// The name goes into the file names and also picks the branch in shoot(); a name that shoot() does
// not test for is drawn as a wave event log.
struct DemoLog {
    const char* name;
    Maker make;
};

const DemoLog kLogs[] = {
    { "logger", capturedemo::makeLoggerLog },
    { "waveform", capturedemo::makeWaveformLog },
    { "inrush", capturedemo::makeInrushLog },
    { "screens",
        [](LogDocument& log) {
            capturedemo::makeScreensLog(log, QStringLiteral("Screen %1: %2 x %3"));
        } },
    { "waveevent50", [](LogDocument& log) { capturedemo::makeWaveEventLog(log, 50); } },
    { "waveevent400", [](LogDocument& log) { capturedemo::makeWaveEventLog(log, 400); } },
};

// Handling one round of events can post further layout and paint events, hence several turns
// before the window is grabbed.
void save(TVen& w, const QString& path)
{
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    w.grab().save(path);
}

// Flips the button as a mouse click would, from whatever state it is in; does nothing when the
// window has no button of that name.
void click(TVen& w, const char* name)
{
    if (auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
}

// A tab widget signals no change when the index is the one it already has, so the redraw is asked
// for outright.
void showPage(TVen& w, int page)
{
    w.HojaPestanyas->setCurrentIndex(page);
    w.PageControl->RedibujarPagina();
}

void shoot(const DemoLog& demo, const QString& prefix)
{
    // Declared before the window, so it is destroyed after it.
    DemoHost host;
    TVen w(host);
    // The document is filled before the views are prepared from it, and the window has its size
    // and is shown before a picture is taken.
    demo.make(w.Document);
    w.PrepararVistas();
    w.resize(1400, 900);
    w.show();
    const QString base = prefix + QLatin1Char('-') + QString::fromLatin1(demo.name);
    const std::string name = demo.name;
    if (name == "logger") {
        showPage(w, LogPage::FreqUnbal);
        save(w, base + "-frequency.png");
        // The boxes stay as clicked: the next picture shows all three changes together.
        click(w, "CheckFrequency10s");
        click(w, "CheckUnbalVn");
        click(w, "CheckSequenceVneg");
        save(w, base + "-frequency10s.png");
        showPage(w, LogPage::Flicker);
        save(w, base + "-flicker.png");
        click(w, "CheckPlt");
        save(w, base + "-flicker-plt.png");
        showPage(w, LogPage::MainsSign);
        click(w, "CheckMains1");
        // The Events box shows the transient diamonds.
        w.PageControl->chrome().graph[EventsGraph].checked = true;
        // The flag above was written directly, without a click, so the page has to be told to
        // redraw.
        w.PageControl->RedibujarPagina();
        save(w, base + "-mains.png");
    } else if (name == "waveform") {
        showPage(w, LogPage::Waveform);
        save(w, base + ".png");
    } else if (name == "inrush") {
        showPage(w, LogPage::Inrush);
        save(w, base + "-code0.png");
        // makeInrushLog puts the trace with code 5 a minute after the one with code 0, so the last
        // trace is the one wanted here.
        w.View.CurrentInrush = w.View.LastInrush;
        w.PageControl->RedibujarPagina();
        save(w, base + "-code5.png");
    } else if (name == "screens") {
        w.HojaPestanyas->setCurrentIndex(LogPage::Screens);
        auto& screens = static_cast<pages::ScreensPage&>(w.PageControl->page(LogPage::Screens));
        // Three pictures need two steps: the first shows the zoom the page opens with.
        for (int zoom = 1; zoom <= 3; ++zoom) {
            if (zoom > 1)
                screens.stepZoom(1);
            save(w, base + QStringLiteral("-zoom%1.png").arg(zoom));
        }
        w.IrAPantalla(1);
        save(w, base + "-second.png");
    } else {
        showPage(w, LogPage::WaveEvent);
        save(w, base + ".png");
        QScrollBar* bar = w.ScrollBarPowerWave;
        // Moves on by one visible width; the bar itself stops at its maximum if less is left.
        bar->setValue(bar->value() + bar->pageStep());
        save(w, base + "-scrolled.png");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Needed for --wzd too, where no window opens: the screens log draws text into images, and
    // Qt's fonts need the application object.
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--wzd") {
        for (const DemoLog& demo : kLogs) {
            // A fresh document for each log, so that records and configuration do not carry over.
            LogDocument log;
            demo.make(log);
            const std::string path = std::string(argv[2]) + "/" + demo.name + ".wzd";
            // A log that cannot be written is named in the output and the others are still tried;
            // the exit status stays 0.
            const bool ok = static_cast<bool>(logfile::SaveWzdFile(path, log));
            std::printf("%s%s\n", path.c_str(), ok ? "" : ": not written");
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumarix_capturedemo --wzd FOLDER | PREFIX\n");
        return 2;
    }
    for (const DemoLog& demo : kLogs)
        shoot(demo, QString::fromLocal8Bit(argv[1]));
    return 0;
}
