// Writes the small wzd fixtures of the test suite into the folder given as the only argument.
// Values follow simple rules (see the body helpers) so that tests can state what they expect.
#include "tools/wzdgen/WzdEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

using namespace wzdgen;

namespace {

constexpr double kT0 = 45000.0; // 13 March 2023, 00:00
constexpr double kMinute = 1.0 / 1440;

struct File {
    WzdEmitter out;
    int v;
    std::map<std::string, std::size_t> marks; // byte offsets for the truncated fixtures
    void mark(const std::string& name) { marks[name] = out.size(); }
};

void entry(File& f, unsigned code, double time)
{
    f.out.u8(code);
    f.out.f64(time);
}

void status(File& f, std::uint32_t word)
{
    if (f.v >= 40)
        f.out.u32(word);
}

// Present channel i: minimum base+i, maximum base+i+0.5, average base+i+0.25. The status word
// of every position is 0x100 + the slot it lands in (the present channels before it), which
// is all a record keeps of them.
void perChannel(File& f, unsigned mask, unsigned n, float base)
{
    f.out.u32(n);
    unsigned slot = 0;
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x100 + slot);
        slot += present;
        if (present) {
            f.out.f32(base + i);
            f.out.f32(base + i + 0.5f);
            f.out.f32(base + i + 0.25f);
        }
    }
}

void singleValue(File& f, float min, float max, float avg, std::uint32_t st)
{
    f.out.u32(1);
    f.out.u8(1);
    status(f, st);
    f.out.f32(min);
    f.out.f32(max);
    f.out.f32(avg);
}

// Present position i carries the value base + i; status 0x200+i.
void flicker(File& f, unsigned mask, unsigned n, float base)
{
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x200 + i);
        if (present)
            f.out.f32(base + i);
    }
}

// Order j of channel i: the six floats 100*i + 10*j + 1..6; status 0x300+i.
void harmonics(File& f, unsigned mask, unsigned n, unsigned orders)
{
    f.out.u8(1);
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x300 + i);
        if (present) {
            f.out.u32(orders);
            for (unsigned j = 0; j < orders; ++j)
                for (int k = 1; k <= 6; ++k)
                    f.out.f32(100.0f * i + 10.0f * j + k);
        }
    }
}

void floats(File& f, std::initializer_list<float> values)
{
    f.out.u32(static_cast<std::uint32_t>(values.size()));
    for (float v : values)
        f.out.f32(v);
}

// Legacy spectrum: per channel the listed values.
void spectrum(File& f, const std::map<unsigned, std::vector<float>>& channels, unsigned n = 8)
{
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const auto it = channels.find(i);
        f.out.u8(it != channels.end());
        if (it != channels.end()) {
            f.out.u32(static_cast<std::uint32_t>(it->second.size()));
            for (float v : it->second)
                f.out.f32(v);
        }
    }
}

// Channel c, sample j: 1000*c + j; time axis j * 0.001; cycle k: value 50 + k, info words
// 10*k + channel and its three successors. Counts above 64 (damaged files) are written
// without their data.
void waveEvent(File& f, unsigned c, unsigned y, unsigned s, unsigned q, unsigned c2)
{
    constexpr unsigned kMaxWritten = 64;
    f.out.u32(c);
    f.out.u32(y);
    f.out.u32(s);
    const unsigned samples = std::min(y * s, kMaxWritten), cycles = std::min(q, kMaxWritten);
    for (unsigned j = 0; j < samples; ++j)
        f.out.f64(j * 0.001);
    for (unsigned ch = 0; ch < std::min(c, 8u); ++ch)
        for (unsigned j = 0; j < samples; ++j)
            f.out.f64(1000.0 * ch + j);
    f.out.u32(q);
    f.out.u32(c2);
    for (unsigned k = 0; k < cycles; ++k)
        f.out.f64(50 + k);
    for (unsigned k = 0; k < cycles; ++k)
        for (unsigned ch = 0; ch < c2; ++ch)
            for (int w = 0; w < 4; ++w)
                f.out.i16(static_cast<std::int16_t>(10 * k + ch + w));
}

void transient(File& f, const std::map<unsigned, std::vector<float>>& channels, unsigned n = 8)
{
    f.out.f64(640.0);
    spectrum(f, channels, n);
}

void profile(File& f, std::uint32_t count)
{
    f.out.f64(0.01 / 86400);
    f.out.u8(1); // maxima
    f.out.u8(1); // averages
    f.out.u8(0); // no minima
    for (std::uint32_t i = 0; i < 8; ++i)
        status(f, 0x400 + i);
    f.out.u32(8);
    for (unsigned i = 0; i < 8; ++i) {
        f.out.u8(i == 1);
        if (i == 1) {
            f.out.u32(count);
            for (std::uint32_t j = 0; j < std::min<std::uint32_t>(count, 2); ++j)
                f.out.f32(1.0f + j);
            f.out.u32(2);
            f.out.f32(1.5f);
            f.out.f32(2.5f);
        }
    }
}

void inrush(File& f, std::uint32_t points)
{
    f.out.u32(3); // extra1
    f.out.u32(2); // extra3
    f.out.f32(1.5f); // extra4
    f.out.u8(1); // trace 1 present
    f.out.u8(1); // trace 2 present
    f.out.f32(0.25f); // extra5
    f.out.u32(7); // extra6
    for (std::uint32_t i = 0; i < 8; ++i)
        status(f, 0x500 + i);
    f.out.u32(points);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(points, 240); ++i)
        f.out.f32(i * 0.5f);
    floats(f, { 7.0f, 8.0f, 9.0f });
}

void identification(File& f)
{
    f.out.u32(4321);
    f.out.raw("Logger 6280       "); // 18
    f.out.raw("1.02      "); // 10
    f.out.raw("SN123       "); // 12
}

Settings richSettings()
{
    Settings s;
    s.type = 'F';
    s.dip[0] = 1234;
    s.swell[0] = 2345;
    s.transient[0] = 3456;
    s.dip[5] = 205;
    s.swell[5] = 255;
    s.transient[5] = 5;
    s.interruptions[5] = true;
    s.me = 77;
    s.pt = 13800;
    s.st = 110000;
    s.pc = 2000;
    s.sc = 5;
    s.vnom = 230.5;
    s.cnom = 5.25;
    s.fnom = 50;
    s.topol = 3;
    s.idiom = 2;
    s.nomfa = 'U';
    s.armon = 2;
    s.confMode = 4;
    s.appMode = 3;
    s.measName = "Feeder 7";
    s.fw = "2.31";
    s.ns = "SN0042";
    s.pm = 2;
    s.curr = "\x80";
    s.pd = 1;
    s.mt = 2;
    s.ne = 3;
    s.np = 4;
    s.cm = 5;
    s.dates[0] = 45000.5;
    s.dates[1] = 45001.25;
    s.twoBytes[0] = 7;
    s.twoBytes[1] = 9;
    s.lastValue = 2.5f;
    return s;
}

// Every body family of a current file, one entry each, minute by minute from kT0. Without the
// entries that the reader drops or converts (`asWritten`), the file is exactly what the
// program's writer makes of the log it reads.
File families42(bool asWritten)
{
    File f { {}, 42, {} };
    f.mark("magic");
    header(
        f.out, " 4.2", 42, richSettings(), { "First note", "", "Caf\xe9" }, 10 * kMinute, kMinute);
    f.mark("entries");
    f.out.u32(asWritten ? 19 : 25);
    double t = kT0;
    auto next = [&t] { return t += kMinute; };
    entry(f, 0, next());
    f.mark("body");
    perChannel(f, 0x05, 8, 230);
    entry(f, 77, next());
    perChannel(f, 0x0F, 8, 1);
    entry(f, 151, next());
    perChannel(f, 0x03, 4, 2);
    entry(f, 70, next());
    singleValue(f, 49.9f, 50.1f, 50.0f, 0x2);
    entry(f, 75, next());
    flicker(f, 0x05, 3, 0.5f);
    entry(f, 92, next());
    harmonics(f, 0x05, 4, 3);
    if (!asWritten) {
        entry(f, 112, next());
        harmonics(f, 0x01, 4, 2);
        f.out.u8(105);
        f.out.f64(next());
        harmonics(f, 0x02, 4, 2);
        f.out.f64(t);
        harmonics(f, 0x04, 4, 1);
    } else {
        entry(f, 102, next());
        harmonics(f, 0x02, 4, 2);
    }
    entry(f, 73, next());
    f.out.f64(0.001);
    f.out.u8(2);
    entry(f, 106, next());
    f.out.f64(0.002);
    f.out.u8(1);
    entry(f, 68, next());
    f.out.f64(0.0005);
    f.out.f32(180.5f);
    f.out.u8(0);
    entry(f, 80, next());
    f.out.f64(0.0006);
    f.out.f32(260.5f);
    f.out.u8(1);
    entry(f, 83, next());
    f.out.f32(12.5f);
    f.out.u8(1);
    entry(f, 84, next());
    transient(f, { { 0, { 1, 2, 3 } }, { 6, { 4.5f } } });
    entry(f, 82, next());
    profile(f, 2);
    entry(f, 48, next());
    inrush(f, 100);
    entry(f, 95, next());
    waveEvent(f, 8, 1, 4, 2, 8);
    if (!asWritten) {
        entry(f, 108, next());
        identification(f);
        entry(f, 69, next());
        entry(f, 4, next());
        entry(f, 200, next());
        entry(f, 144, next());
    }
    entry(f, 87, next());
    perChannel(f, 0x08, 8, 5000);
    entry(f, 119, next());
    perChannel(f, 0x01, 8, 0);
    entry(f, 66, next());
    f.out.u32(16);
    f.mark("screen");
    for (int i = 0; i < 16; ++i)
        f.out.u8(i);
    return f;
}

// The families whose layout changes with the version: status words, the channel byte of 106,
// the settings tail by LXVer and the second interval.
File olderFamilies(int v, const char* versionText, const char* magic, int lxver)
{
    File f { {}, v, {} };
    Settings s;
    s.lxver = lxver;
    s.dates[0] = 45000.5;
    s.twoBytes[0] = 7;
    s.lastValue = 2.5f;
    header(f.out, versionText, v, s, {}, 10 * kMinute, kMinute, magic);
    f.out.u32(5);
    entry(f, 0, kT0 + 1 * kMinute);
    perChannel(f, 0x05, 8, 230);
    entry(f, 106, kT0 + 2 * kMinute);
    f.out.f64(0.002);
    if (v >= 40)
        f.out.u8(3);
    entry(f, 75, kT0 + 3 * kMinute);
    flicker(f, 0x07, 3, 0.5f);
    entry(f, 82, kT0 + 4 * kMinute);
    profile(f, 2);
    entry(f, 48, kT0 + 5 * kMinute);
    inrush(f, 4);
    return f;
}

File energy(int v, const char* versionText)
{
    File f { {}, v, {} };
    header(f.out, versionText, v, Settings {});
    f.out.u32(2);
    for (unsigned code : { 119u, 87u }) {
        entry(f, code, kT0 + kMinute);
        f.out.u32(1);
        f.out.u8(1);
        f.out.f32(0);
        f.out.f32(12.5f);
        f.out.f32(0);
    }
    return f;
}

File version10()
{
    File f { {}, 10, {} };
    f.out.raw("Fichero WZD V 1.0");
    f.out.u32(2);
    auto doubles = [&f](std::initializer_list<double> values) {
        for (double v : values)
            f.out.f64(v);
    };
    // An interruption marker (time, minimum, maximum, average) whose second event is a dip
    // with time 0; events are (unused or extreme value, time, duration).
    doubles({ kT0 + kMinute, 0, 0.5, 0 });
    f.out.u32(2);
    doubles({ 0, kT0 + 2 * kMinute, 0.001, 150, 0, 0.0002 });
    // An ordinary period value with one dip.
    doubles({ kT0 + 10 * kMinute, 220, 240, 230 });
    f.out.u32(1);
    doubles({ 180, kT0 + 11 * kMinute, 0.0003 });
    return f;
}

std::string placed(std::initializer_list<std::pair<int, std::string>> fields, int width = 70)
{
    std::string line(width, ' ');
    line[0] = '\0';
    for (const auto& [column, text] : fields)
        line.replace(column, text.size(), text);
    return line;
}

void olderHeader(File& f, unsigned lines)
{
    f.out.raw("Fichero WZD V 3.0");
    f.out.text("Old site");
    f.out.text("Old client");
    f.out.u32(lines);
    f.out.text("A note");
}

File torvanH()
{
    File f { {}, 30, {} };
    olderHeader(f, 6);
    f.out.text(std::string("\0Tipo=TORVAN/H", 14));
    f.out.text(placed({ { 1, "Canal=" }, { 8, "3" }, { 15, "120" }, { 25, "250" }, { 37, "5" },
        { 41, "Interrupciones" }, { 55, " On " } }));
    f.out.text(placed({ { 1, "Something else" } }));
    f.out.text(placed({ { 1, "Canal=" }, { 8, "8" }, { 15, "99" }, { 25, "300" }, { 37, "6" },
        { 41, "NoRegistraInte" }, { 55, " Off" } }));
    f.out.text(placed({ { 1, "Canal=" }, { 8, "1" }, { 15, "77" } }));
    f.out.f64(15 * kMinute);
    f.out.u32(1);
    entry(f, 73, kT0 + kMinute);
    f.out.f64(0.001);
    f.out.u8(0);
    return f;
}

File h7w()
{
    File f { {}, 30, {} };
    olderHeader(f, 6);
    f.out.text(std::string("\0Tipo=H7Wv05", 12));
    f.out.text(placed({ { 1, "Canal=" }, { 15, "150" }, { 25, "260" }, { 37, "7" },
        { 41, "Interrupciones" }, { 55, " On " } }));
    f.out.text(placed({ { 5, "13800" }, { 17, "110" }, { 29, "500" }, { 36, "5" } }));
    f.out.text(placed({ { 7, "63.5" }, { 24, "5" }, { 41, "60" }, { 63, "1" } }));
    f.out.text(placed({ { 9, "3" } }));
    f.out.f64(15 * kMinute);
    f.out.u32(0);
    return f;
}

// Group code 'M': M, A, b, a, c | M, A. Instrument type '4' shifts the phase orders by one.
File legacySpectra()
{
    File f { {}, 30, {} };
    Settings s;
    s.type = '4';
    header(f.out, " 3.0", 30, s);
    f.out.u32(8);
    const double g1 = kT0 + kMinute, g2 = kT0 + 11 * kMinute;
    entry(f, 77, g1);
    perChannel(f, 0x01, 8, 230);
    entry(f, 65, g1);
    spectrum(f, { { 0, { 10, 20, 30 } }, { 4, { 1, 2, 3 } } });
    entry(f, 98, g1);
    spectrum(f, { { 0, { 0.5f, 1.0f, 1.5f } }, { 4, { 0.1f, 0.2f, 0.3f } } });
    entry(f, 97, g1);
    spectrum(f, { { 0, { 100, 200 } }, { 5, { 9, 9 } } });
    entry(f, 99, g1);
    spectrum(f, { { 0, { 0.25f, 0.75f } } });
    entry(f, 77, g2);
    perChannel(f, 0x01, 8, 231);
    // The shorter channel comes first: its last orders have no values.
    entry(f, 65, g2);
    spectrum(f, { { 1, { 5 } }, { 2, { 6, 7, 8 } } });
    entry(f, 69, g2);
    return f;
}

// Recorder log: 'M' records in the two-channel recorder layout, legacy spectra that derive a
// THD record, and a flicker body of three positions under wiring 2.
File recorderThd()
{
    File f { {}, 30, {} };
    Settings s;
    s.type = '1';
    s.topol = 2;
    header(f.out, " 3.0", 30, s);
    f.out.u32(5);
    for (double t : { kT0 + kMinute, kT0 + 11 * kMinute }) {
        entry(f, 77, t);
        f.out.u32(8);
        for (int position = 0; position < 8; ++position) {
            f.out.u8(position < 2);
            if (position < 2) {
                f.out.f32(10.0f * position + 1);
                f.out.f32(10.0f * position + 3);
                f.out.f32(10.0f * position + 2);
            }
        }
        entry(f, 65, t);
        spectrum(f, { { 0, { 3, 4 } }, { 3, { 6, 8 } } });
    }
    entry(f, 75, kT0 + 12 * kMinute);
    f.out.u32(3);
    for (int i = 0; i < 3; ++i) {
        f.out.u8(1);
        f.out.f32(0.4f + 0.1f * i);
    }
    return f;
}

// appMode 17 groups: 0, 2, 87 (kept) then 0, 2 (no power entry: dropped).
File inOut()
{
    File f { {}, 42, {} };
    Settings s;
    s.type = '4';
    s.appMode = 17;
    header(f.out, " 4.2", 42, s);
    f.out.u32(5);
    const unsigned codes[] = { 0, 2, 87, 0, 2 };
    for (int i = 0; i < 5; ++i) {
        entry(f, codes[i], kT0 + (i < 3 ? 1 : 2) * kMinute);
        perChannel(f, 0x0F, 4, 10.0f * (i + 1));
    }
    return f;
}

// Groups of H, K, K, L at one time each, after an 'M' record of the same time.
File recorderCorrection(int v, const char* versionText, double interval, bool nanFirst = false)
{
    File f { {}, v, {} };
    Settings s;
    s.type = '1';
    s.topol = 2;
    header(f.out, versionText, v, s, {}, interval);
    f.out.u32(10);
    for (double t : { kT0 + 15 * kMinute, kT0 + 30 * kMinute }) {
        entry(f, 77, nanFirst && t == kT0 + 15 * kMinute ? std::nan("") : t);
        perChannel(f, 0x01, 8, 230);
        entry(f, 72, t);
        perChannel(f, 0x01, 8, 1);
        entry(f, 75, t);
        flicker(f, 0x01, 1, 0.5f);
        entry(f, 75, t);
        flicker(f, 0x01, 1, 0.6f);
        entry(f, 76, t);
        flicker(f, 0x01, 1, 0.7f);
    }
    return f;
}

// A wave event at 55 Hz followed by an ordinary record that must still be read.
File wave55()
{
    File f { {}, 42, {} };
    Settings s;
    s.fnom = 55;
    header(f.out, " 4.2", 42, s);
    f.out.u32(2);
    entry(f, 95, kT0 + kMinute);
    waveEvent(f, 8, 1, 6, 1, 8);
    entry(f, 73, kT0 + 2 * kMinute);
    f.out.f64(0.001);
    f.out.u8(2);
    return f;
}

// A log of the clamp meter whose 'M' entry lacks positions 0 and 4.
File clampMeter()
{
    File f { {}, 42, {} };
    Settings s;
    s.type = '3';
    header(f.out, " 4.2", 42, s);
    f.out.u32(1);
    entry(f, 77, kT0 + kMinute);
    perChannel(f, 0x10, 8, 1);
    return f;
}

// One entry after a minimal current header; `body` writes the damaged part.
File oneEntry(unsigned code, const std::function<void(File&)>& body, Settings s = {})
{
    File f { {}, 42, {} };
    header(f.out, " 4.2", 42, s);
    f.out.u32(1);
    entry(f, code, kT0 + kMinute);
    body(f);
    return f;
}

void save(
    const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        std::fprintf(stderr, "wzdgen: cannot write %s\n", name.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wzdgen <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const File families = families42(false);
    save(dir, "families_v42.wzd", families.out.bytes);
    save(dir, "as_written_v42.wzd", families42(true).out.bytes);
    save(dir, "families_v41.wzd", olderFamilies(41, "4.11", "Fichero WZD V", 4100).out.bytes);
    save(dir, "families_v40.wzd", olderFamilies(40, " 4.0", "File   WZDO V", 4010).out.bytes);
    save(dir, "families_v30.wzd", olderFamilies(30, " 3.0", "Fichero WZD V", 4032).out.bytes);
    save(dir, "families_v21.wzd", olderFamilies(21, " 2.1", "Fichero WZD V", 4020).out.bytes);
    save(dir, "energy_v20.wzd", energy(20, " 2.0").out.bytes);
    save(dir, "energy_v21.wzd", energy(21, " 2.1").out.bytes);
    save(dir, "version10.wzd", version10().out.bytes);
    save(dir, "dialect_torvan_h.wzd", torvanH().out.bytes);
    save(dir, "dialect_h7w.wzd", h7w().out.bytes);
    save(dir, "legacy_spectra.wzd", legacySpectra().out.bytes);
    save(dir, "recorder_thd.wzd", recorderThd().out.bytes);
    save(dir, "inout_groups.wzd", inOut().out.bytes);
    save(
        dir, "recorder_correction_v30.wzd", recorderCorrection(30, " 3.0", 15 * kMinute).out.bytes);
    save(
        dir, "recorder_correction_v41.wzd", recorderCorrection(41, "4.11", 15 * kMinute).out.bytes);
    save(dir, "recorder_correction_nan.wzd",
        recorderCorrection(30, " 3.0", 15 * kMinute, true).out.bytes);
    save(dir, "recorder_correction_10min.wzd",
        recorderCorrection(30, " 3.0", 10 * kMinute).out.bytes);
    save(dir, "wave_event_55hz.wzd", wave55().out.bytes);
    save(dir, "clamp_meter.wzd", clampMeter().out.bytes);

    // Damaged files.
    save(dir, "bad_empty.wzd", {});
    {
        WzdEmitter e;
        e.raw("Fichero XYZ V 4.2");
        e.u32(0);
        save(dir, "bad_magic.wzd", e.bytes);
    }
    {
        File f { {}, 35, {} };
        header(f.out, " 3.5", 35, Settings {});
        f.out.u32(0);
        save(dir, "bad_version.wzd", f.out.bytes);
    }
    {
        Settings s;
        s.type = '5';
        File f { {}, 42, {} };
        header(f.out, " 4.2", 42, s);
        f.out.u32(0);
        save(dir, "analyser_q56.wzd", f.out.bytes);
    }
    // Cut inside each kind of field.
    const auto& b = families.out.bytes;
    auto cut = [&](const char* name, std::size_t size) {
        save(dir, name, std::vector<unsigned char>(b.begin(), b.begin() + static_cast<long>(size)));
    };
    cut("bad_cut_magic.wzd", 9);
    cut("bad_cut_header_text.wzd", 17 + 4 + 3);
    cut("bad_cut_entry_count.wzd", families.marks.at("entries") + 2);
    cut("bad_cut_entry_time.wzd", families.marks.at("entries") + 4 + 1 + 5);
    cut("bad_cut_body.wzd", families.marks.at("body") + 4 + 1 + 4 + 2);
    cut("bad_cut_screen.wzd", families.marks.at("screen") + 8);
    {
        // Cut inside a settings line and inside the settings tail.
        File f { {}, 42, {} };
        header(f.out, " 4.2", 42, Settings {});
        const std::size_t end = f.out.size();
        save(dir, "bad_cut_tail.wzd",
            std::vector<unsigned char>(
                f.out.bytes.begin(), f.out.bytes.begin() + static_cast<long>(end - 8 - 8 - 3)));
        save(dir, "bad_cut_settings_line.wzd",
            std::vector<unsigned char>(
                f.out.bytes.begin(), f.out.bytes.begin() + static_cast<long>(end - 16 - 22 - 20)));
    }
    // Counts above every capacity.
    const std::map<std::string, std::function<void(File&)>> counts {
        { "channels", [](File& f) { perChannel(f, 0x1FF, 9, 1); } },
        { "harmonic_channels", [](File& f) { harmonics(f, 0x01, 5, 1); } },
        { "orders", [](File& f) { harmonics(f, 0x01, 4, 52); } },
        { "flicker", [](File& f) { flicker(f, 0x1FF, 9, 1); } },
        { "inrush", [](File& f) { inrush(f, 241); } },
        { "transient_samples",
            [](File& f) {
                f.out.f64(0);
                f.out.u32(8);
                f.out.u8(1);
                f.out.u32(1281);
                f.out.f32(0);
            } },
        { "transient_channels",
            [](File& f) {
                transient(f, { { 0, { 1 } } }, 9);
            } },
        { "profile", [](File& f) { profile(f, 0x40000000); } },
        { "wave_samples", [](File& f) { waveEvent(f, 1, 5, 751, 0, 0); } },
        { "wave_channels", [](File& f) { waveEvent(f, 9, 1, 1, 0, 0); } },
        { "wave_cycles", [](File& f) { waveEvent(f, 1, 1, 1, 0x10000000, 8); } },
        { "wave_cycle_channels", [](File& f) { waveEvent(f, 1, 1, 1, 1, 9); } },
        { "spectrum_values",
            [](File& f) {
                spectrum(f, { { 0, std::vector<float>(52, 1.0f) } });
            } },
        { "spectrum_channels",
            [](File& f) {
                spectrum(f, { { 0, { 1 } } }, 9);
            } },
        { "screen", [](File& f) { f.out.u32(0x7FFFFFF0); } },
    };
    const std::map<std::string, unsigned> countCodes { { "channels", 0 },
        { "harmonic_channels", 92 }, { "orders", 92 }, { "flicker", 75 }, { "inrush", 48 },
        { "transient_samples", 84 }, { "transient_channels", 84 }, { "profile", 82 },
        { "wave_samples", 95 }, { "wave_channels", 95 }, { "wave_cycles", 95 },
        { "wave_cycle_channels", 95 }, { "spectrum_values", 65 }, { "spectrum_channels", 65 },
        { "screen", 66 } };
    for (const auto& [name, body] : counts)
        save(dir, "bad_count_" + name + ".wzd", oneEntry(countCodes.at(name), body).out.bytes);
    save(dir, "bad_wave_no_samples.wzd",
        oneEntry(95, [](File& f) { waveEvent(f, 8, 1, 0, 0, 8); }).out.bytes);
    {
        File f { {}, 42, {} };
        header(f.out, " 4.2", 42, Settings {});
        f.out.u32(1);
        entry(f, 70, 0.5); // a time stamp before 31 December 1899
        singleValue(f, 1, 2, 3, 0);
        save(dir, "bad_time.wzd", f.out.bytes);
    }
    {
        // A version-1.0 entry stamped before 1900 (days below 1.0), without events.
        WzdEmitter e;
        e.raw("Fichero WZD V 1.0");
        e.u32(1);
        for (double v : { 0.5, 1.0, 2.0, 1.5 })
            e.f64(v);
        e.u32(0);
        save(dir, "bad_time_v10.wzd", e.bytes);
    }
    {
        WzdEmitter e;
        e.raw("Fichero WZD V 4.2");
        e.text("Site");
        e.text("Client");
        e.u32(13);
        e.text(std::string(600, 'n'));
        save(dir, "bad_line_600.wzd", e.bytes);
    }
    {
        WzdEmitter e;
        e.raw("Fichero WZD V 4.2");
        e.u32(0x7FFFFFFF);
        e.raw("Site");
        save(dir, "bad_count_header_text.wzd", e.bytes);
    }
    return 0;
}
