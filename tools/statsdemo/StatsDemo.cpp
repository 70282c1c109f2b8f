// usage: lumarix_statsdemo OUTPUT_PREFIX
// Writes PREFIX-activation.png, PREFIX-harmonic.png and PREFIX-window.png.
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "stats/StatsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

#include <cmath>
#include <random>

namespace {

// Times are counted in days, so a minute is 1/1440.
constexpr double kMinute = 1.0 / 1440;
constexpr int kRecords = 2880; // two days, one a minute

// Adds two records for each minute with the same time, one of measured values and one of
// harmonics, 5760 in all. The fixed seed makes runs with the same standard library draw the same
// data.
void fill(TVen& w)
{
    w.Config.instrumentType = Instrument::Logger6280;
    std::mt19937 random(28);
    std::normal_distribution<float> noise(0.0f, 1.5f);
    for (int i = 0; i < kRecords; ++i) {
        const double t = 45000.0 + i * kMinute;
        const float daily = 4.0f * float(std::sin(i * 2 * M_PI / 1440));
        auto record = MakeRecord(Medida::KindTag);
        auto& m = static_cast<Medida&>(*record);
        m.time = t;
        // Bits 0 to 2 and 4 to 6 are set: six channels, matching the six slots sized below.
        m.channelMask = 0x77;
        m.sizeArrays(6);
        for (int s = 0; s < 6; ++s) {
            // The first three slots sag while the others rise. At i = 360 daily is 4, so slot 0 is
            // centred on 225 and slot 3 on 40 + 12 = 52.
            const float base =
                s < 3 ? 229.0f + float(s) - daily : 40.0f + 5.0f * float(s - 3) + 3 * daily;
            const float avg = base + noise(random);
            m.avgValues[std::size_t(s)] = avg;
            // The absolute value keeps minimum <= average <= maximum whatever sign the noise has.
            m.minValues[std::size_t(s)] = avg - std::fabs(noise(random));
            m.maxValues[std::size_t(s)] = avg + std::fabs(noise(random));
        }
        w.Records.Add(std::move(record));

        auto h = MakeRecord(VHarm::KindTag);
        auto& harm = static_cast<VHarm&>(*h);
        harm.time = t;
        harm.channelMask = 0x07;
        for (std::size_t b = 0; b < 3; ++b) {
            // The index is the harmonic order, 0 to 50. Order 1 is about 229 and the others about
            // 6 / (n + 1), so order 5 is near 1.
            harm.orders[b].resize(51);
            for (int n = 0; n < 51; ++n) {
                const float v =
                    (n == 1 ? 229.0f : 6.0f / float(n + 1)) * (1.0f + 0.05f * noise(random));
                harm.orders[b][std::size_t(n)].average.magnitude = v;
                harm.orders[b][std::size_t(n)].minimum.magnitude = v * 0.9f;
                harm.orders[b][std::size_t(n)].maximum.magnitude = v * 1.1f;
            }
        }
        w.Records.Add(std::move(h));
    }
}

void save(TVen& w, const QString& path)
{
    // The chart lays its bars out at one turn of the event loop and draws at the next.
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    w.grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    LogWindowHost host;
    // Declared after the host, so it is destroyed before it.
    TVen w(host);
    fill(w);
    w.PrepararVistas();
    w.resize(1400, 760);
    w.show();
    w.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
    save(w, prefix + "-activation.png");

    stats::StatsPage& page = *w.Statistics;
    // The entries are found by their visible text; findText gives -1 if none matches, which would
    // leave nothing selected.
    page.CBParam->setCurrentIndex(page.CBParam->findText(QStringLiteral("Volts Harmonics")));
    page.CBParamSelect(true);
    page.CBHarmOrder->setCurrentIndex(page.CBHarmOrder->findText(QStringLiteral("H5")));
    page.CBSeriesSelect();
    save(w, prefix + "-harmonic.png");

    // Goes back to the default statistics first, so that the last picture does not show the
    // harmonic chosen above.
    page.MostrarEstadisticasPorDefecto();
    // From 06:00 to 12:00 of the first day, the stretch where daily falls from its peak of 4 back
    // to 0. Both ends are set before the page is redrawn.
    w.WindowStart = 45000.25;
    w.WindowEnd = 45000.5;
    w.PageControl->RedibujarPagina();
    save(w, prefix + "-window.png");
    return 0;
}
