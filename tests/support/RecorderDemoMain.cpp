// The program's main window with the recorder simulator as its KS6250 port, for looking at
// the recorder's download and settings as a user would (under Xvfb, with screenshots).
// "download": downloads and answers Yes once told on standard input; "settings": opens
// the settings dialog, which reads at once; "idle": neither; "gaps" as a later word spoils
// two memory blocks, "flicker" adds flicker sets to the memory, "events" adds dips, swells,
// interruptions and transients of both inputs at firmware 1.26, "alternating" makes it firmware
// 1.10's at a 15-minute interval, with transients and stretches unmeasured, whose memory block 9
// never arrives. Prints a line at each point worth a look. Lines on standard input drive it
// further (below).
#include "RecorderPorts.h"
#include "RecorderSimulator.h"
#include "TestPaths.h"

#include "app/LogOpeningMainWindow.h"
#include "app/LumarixApplication.h"
#include "app/PanelHostMainWindow.h"
#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TSettings6250.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "logwindow/PageTabWidget.h"
#include "logwindow/TVen.h"
#include "platform/SettingsStore.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/instruments/RecorderShapedMemory.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <iostream>
#include <unistd.h>

namespace {

// Two days of one-minute voltages around 230 V (eighths of a volt) that swing through the
// day, with a dip at noon; with `flicker`, every ten minutes a set of harmonics and the
// short-term flicker too; with `events`, the second input's voltages (the neutral to ground,
// about 2 V, and its flicker and harmonics beside the first's) and in the hours from 3:50 on a
// dip, a swell or an interruption of one input or the other every few minutes, and a transient
// of each input.
std::vector<std::uint8_t> RecordedDays(bool flicker, bool events)
{
    using namespace recorder_image;
    Image image;
    for (int minute = 0; minute < 2 * 24 * 60; ++minute) {
        const int average =
            1840 + static_cast<int>(40 * std::sin(minute * 2 * 3.14159265 / (24 * 60)));
        const int day = 10 + minute / (24 * 60);
        const int inDay = minute % (24 * 60);
        const Stamp stamp { 12, 11, day, inDay / 60, inDay % 60, 0 };
        image << TimeStamp(6, stamp)
              << HalfCycle(0, average + 24, average, inDay == 720 ? 1500 : average - 20);
        if (events) {
            image << HalfCycle(1, 24, 16, 8);
            const int step = inDay - 230;
            if (step >= 0 && step < 30 && step % 3 == 0) {
                const int input = step / 3 % 2;
                const int second = 7 * (step % 8) + 3;
                switch (step / 6 % 3) {
                case 0:
                    image << DipOrSwell(4, input, stamp.minute, second, input ? 4 : 1200,
                        40 + 10 * step);
                    break;
                case 1:
                    image << DipOrSwell(16, input, stamp.minute, second, input ? 48 : 2200,
                        60 + 10 * step);
                    break;
                default: {
                    Stamp from = stamp;
                    from.second = second;
                    Stamp to = from;
                    to.second += 2;
                    to.hundredths = 40;
                    image << TimeStamp(9, from, input) << TimeStamp(10, to, input);
                }
                }
            }
            // A full capture of 1280 samples: a wave of the input's size with a spike.
            if (step == 31 || step == 33) {
                const int input = step == 33 ? 1 : 0;
                Stamp at = stamp;
                at.second = 20;
                image << TimeStamp(21, at, input);
                const double peak = input ? 40 : 1300;
                const auto sample = [&](int i) {
                    const double spike = i >= 400 && i < 420 ? 3 * peak : 0;
                    return static_cast<int>(peak * std::sin(i * 2 * 3.14159265 / 640) + spike);
                };
                for (int i = 0; i < 1280; i += 3)
                    image << TransientSamples(sample(i), sample(i + 1), sample(i + 2));
            }
        }
        if (!flicker || minute % 10 != 9)
            continue;
        // Firmware 1.26 dates its sets by a stamp of their own.
        const int inputs = events ? 2 : 1;
        if (events)
            image << TimeStamp(7, stamp);
        for (int input = 0; input < inputs; ++input)
            for (int code = 0; code < 13; ++code)
                image << Harmonics(input, code,
                    input ? std::array<std::uint8_t, 4> { 8, 4, 2, 1 }
                          : std::array<std::uint8_t, 4> { 40, 20, 10, 5 });
        for (int input = 0; input < inputs; ++input)
            image << Flicker(input, 0, (input ? 20 : 100) + minute / 10 % 90);
    }
    return image.bytes();
}

} // namespace

int main(int argc, char** argv)
{
    LumarixApplication application(argc, argv);
    InitTranslation(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("download");
    test_support::RecorderSimulator sim;
    test_support::RecorderState state;
    // "gaps" anywhere among the words: two memory blocks in a row never arrive whole;
    // "flicker": the memory holds flicker sets; "alternating": see above.
    bool flicker = false;
    bool alternating = false;
    bool events = false;
    for (int i = 2; i < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String("gaps"))
            state.blockFaults = { { 6, test_support::RecorderState::BlockFault::Spoil },
                { 7, test_support::RecorderState::BlockFault::Spoil } };
        flicker = flicker || QLatin1String(argv[i]) == QLatin1String("flicker");
        alternating = alternating || QLatin1String(argv[i]) == QLatin1String("alternating");
        events = events || QLatin1String(argv[i]) == QLatin1String("events");
    }
    // Events as firmware 1.26 records them at a one-minute interval.
    if (events) {
        state.firmware = "1.26";
        state.minutes = 1;
    }
    state.memory = RecordedDays(flicker, events);
    if (alternating) {
        static const recorder_image::Firmware firmware { "1.10", false };
        state.memory =
            recorder_image::RecorderMemory(recorder_image::PausedShape(firmware, 900, 600)).bytes;
        state.firmware = firmware.text;
        state.minutes = 15;
        state.blockFaults = { { 9, test_support::RecorderState::BlockFault::Spoil } };
    }
    sim.SetState(state);

    TVP window;
    LogOpeningMainWindow logs(window);
    PanelHostMainWindow panels(window, logs);
    const QString pty = QString::fromStdString(sim.SlavePath());
    // "typed" as a second word: the recorder on a plain port the user typed among the fixed
    // ports and ticked as the recorder's, with no instrument entry listed.
    const bool typed = argc > 2 && QLatin1String(argv[2]) == QLatin1String("typed");
    if (typed) {
        auto settings = platform::OpenSettings();
        settings->setValue(platform::FixedPortsValue, pty + QStringLiteral("\r\n"));
        settings->setValue(platform::RecorderPortsValue, pty + QStringLiteral("\r\n"));
    }
    window.ListPorts = [pty, typed](QStringList& texts, QStringList& devices) {
        if (typed)
            texts = devices = { QStringLiteral("/dev/ttyS0") };
        else
            test_support::ListRecorderPorts(pty, texts, devices);
    };
    window.RebuildPortLists();
    if (typed) {
        window.AppendFixedPorts();
        window.SelectorPserie->setCurrentIndex(window.SelectorPserie->findText(pty));
    } else {
        window.SelectorPserie->setCurrentIndex(test_support::RecorderPortIndex);
    }
    window.SelectorPserieChange();
    if (events)
        window.resize(1024, 700);
    else
        window.resize(1400, 900);
    window.show();

    TDialDescarga& download = *window.DialDescarga;
    TSettings6250& settings = *window.Settings6250;
    auto* poll = new QTimer(&application);
    bool told = false;
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (!told && download.BotonYes->isVisible()) {
            told = true;
            std::cout << "question" << std::endl;
        }
        if (!told && settings.isVisible() && settings.BotonApply->isEnabled()) {
            told = true;
            std::cout << "read" << std::endl;
        }
    });
    poll->start(100);
    // A line on standard input: "gone" makes the recorder fall silent, as if unplugged, and
    // "back" plugs it in again; "keep" makes it ignore an erase; "download" and "settings"
    // run those commands; "page N" shows page N of the log downloaded, "transient N" its
    // transient number N; "save PATH" saves it as a wzd file; any other answers the question
    // with Yes.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        std::getline(std::cin, line);
        if (line == "gone" || line == "back") {
            test_support::RecorderState silent = sim.State();
            silent.silent = line == "gone";
            sim.SetState(silent);
        } else if (line == "keep") {
            test_support::RecorderState keeping = sim.State();
            keeping.erases = false;
            sim.SetState(keeping);
        } else if (line == "download") {
            told = false;
            window.FileDownloadClick();
        } else if (line == "settings") {
            told = false;
            window.BotonSettings6250->trigger();
        } else if (line.rfind("page ", 0) == 0 && logs.ActiveLog()) {
            logs.ActiveLog()->HojaPestanyas->setCurrentIndex(std::stoi(line.substr(5)));
        } else if (line.rfind("transient ", 0) == 0 && logs.ActiveLog()) {
            logs.ActiveLog()->IrATransitorio(std::stoi(line.substr(10)));
        } else if (line.rfind("save ", 0) == 0 && logs.ActiveLog()) {
            std::cout << (logs.opening().SaveAsWzd(
                              *logs.ActiveLog(), QString::fromStdString(line.substr(5)))
                                 ? "saved"
                                 : "not saved")
                      << std::endl;
        } else if (download.BotonYes->isVisible()) {
            download.BotonYes->click();
        }
    });
    QTimer::singleShot(500, [&] {
        if (mode == QLatin1String("settings"))
            window.BotonSettings6250->trigger();
        else if (mode != QLatin1String("idle"))
            window.FileDownloadClick();
    });
    return QApplication::exec();
}
