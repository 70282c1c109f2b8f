// Writes the small wzd fixtures of the test suite into the folder given as the only argument,
// or one made log (--log). Values follow simple rules (see the body writers) so that tests can
// state what they expect.
#include "tools/wzdgen/WzdBodies.h"
#include "tools/wzdgen/WzdLogMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>

using namespace wzdgen;

namespace {

// Every body family of a current file, one entry each, minute by minute from kT0. Without the
// entries that the reader drops or converts (`asWritten`), the file is exactly what the
// program's writer makes of the log it reads.
File families42(bool asWritten)
{
    // The 42 in the second member is the file version that the body writers work from; it has to
    // agree with the version text and number passed to header.
    File f { {}, 42, {} };
    f.mark("magic");
    header(
        f.out, " 4.2", 42, RichSettings(), { "First note", "", "Caf\xe9" }, 10 * kMinute, kMinute);
    // Marks the offset of the entry count, from which main derives the cuts inside the count and
    // inside the first entry's time.
    f.mark("entries");
    // Both variants share 18 entries. The written form adds one (102), giving 19; the other adds
    // 112, 105, 108, 69, 4, 200 and 144, giving 25. Adding or removing an entry below means
    // changing this number too.
    f.out.u32(asWritten ? 19 : 25);
    // next() advances t before returning it, so the first entry lies one minute after kT0 and an
    // entry inserted in the middle shifts the times of those after it.
    double t = kT0;
    auto next = [&t] { return t += kMinute; };
    entry(f, 0, next());
    // Set after the code and time of the first entry, so the mark points at the channel count that
    // opens its body.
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
        // Entry 105 is put together by hand because it holds two harmonic bodies, the second
        // preceded by its own copy of the time. Reading t instead of calling next() keeps both
        // times equal, and the whole still counts as one entry.
        f.out.u8(105);
        f.out.f64(next());
        harmonics(f, 0x02, 4, 2);
        f.out.f64(t);
        harmonics(f, 0x04, 4, 1);
    } else {
        // Takes the place of 112 and 105, with the same arguments as the first harmonic body of
        // 105.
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
    // The two channels hold different numbers of samples, three and one, so a reader has to use
    // each channel's own count.
    transient(f, { { 0, { 1, 2, 3 } }, { 6, { 4.5f } } });
    entry(f, 82, next());
    profile(f, 2);
    entry(f, 48, next());
    inrush(f, 100);
    entry(f, 95, next());
    waveEvent(f, 8, 1, 4, 2, 8);
    if (!asWritten) {
        // Of these five entries only 108 has a body. The other four end after their time, 144
        // included, since the settings hold appMode 3 and not 17.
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
    // Marks the first of the 16 screen bytes, just after their length, so that a cut can fall
    // among the bytes themselves.
    f.mark("screen");
    for (int i = 0; i < 16; ++i)
        f.out.u8(i);
    return f;
}

// The families whose layout changes with the version: status words, the channel byte of 106,
// the settings tail by LXVer and the second interval.
File olderFamilies(int v, const char* versionText, const char* magic, int lxver)
{
    // v decides the layout of bodies and intervals, while lxver alone decides the settings tail,
    // so the two can be combined freely.
    File f { {}, v, {} };
    Settings s;
    // The tail follows from the ranges in writtenSettings: 4010 writes the dates only, 4020 and
    // 4100 add the two bytes, and 4032 adds the float as well because it lies within 4031 to 4034.
    s.lxver = lxver;
    s.dates[0] = 45000.5;
    s.twoBytes[0] = 7;
    s.lastValue = 2.5f;
    // header writes the second interval from version 42 on, so for the versions 21 to 41 made here
    // the kMinute argument leaves no bytes in the file.
    header(f.out, versionText, v, s, {}, 10 * kMinute, kMinute, magic);
    f.out.u32(5);
    entry(f, 0, kT0 + 1 * kMinute);
    perChannel(f, 0x05, 8, 230);
    entry(f, 106, kT0 + 2 * kMinute);
    f.out.f64(0.002);
    // The byte exists from version 40 on. Writing it for 30 or 21 would make the reader take it
    // for the code of the next entry.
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

// Two entries of one time, 119 then 87, each with a single channel. The body is written by hand
// without a status word, and only the second of its three values, the place of the maximum, is not
// zero.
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

// Version 1.0 has no header texts, settings or interval: the entry count follows the version text
// directly. Entries carry no code byte, just four doubles, an event count and three doubles for
// each event.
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
    // Two events follow, so the next call writes six doubles: 0, a time and 0.001 for the first,
    // then 150, 0 and 0.0002 for the second.
    f.out.u32(2);
    doubles({ 0, kT0 + 2 * kMinute, 0.001, 150, 0, 0.0002 });
    // An ordinary period value with one dip.
    doubles({ kT0 + 10 * kMinute, 220, 240, 230 });
    f.out.u32(1);
    doubles({ 180, kT0 + 11 * kMinute, 0.0003 });
    return f;
}

// Builds a settings line of fixed columns: blanks, a zero byte in front, then each text laid over
// the blanks from its column, counted from 0. A text running past the width lengthens the line,
// and a column beyond the end makes replace throw.
std::string placed(std::initializer_list<std::pair<int, std::string>> fields, int width = 70)
{
    std::string line(width, ' ');
    line[0] = '\0';
    for (const auto& [column, text] : fields)
        line.replace(column, text.size(), text);
    return line;
}

// Writes the start of a 3.0 file up to its first note. `lines` counts that note as well as the
// settings lines the caller adds, so a caller with five lines of its own passes 6.
void olderHeader(File& f, unsigned lines)
{
    f.out.raw("Fichero WZD V 3.0");
    f.out.text("Old site");
    f.out.text("Old client");
    f.out.u32(lines);
    f.out.text("A note");
}

// Settings in fixed columns, with channel lines out of order (3, 8, 1) and an unrelated line among
// them. The interval and the entry count follow the last line directly, with no binary tail
// between them.
File torvanH()
{
    File f { {}, 30, {} };
    olderHeader(f, 6);
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: 1 for the zero, 5 for \"Tipo=\" and 8 for the name make 14.
    f.out.text(std::string("\0Tipo=TORVAN/H", 14));
    // The 14 letters at column 41 end at column 54, so the text placed at 55 follows without a
    // gap.
    f.out.text(placed({ { 1, "Canal=" }, { 8, "3" }, { 15, "120" }, { 25, "250" }, { 37, "5" },
        { 41, "Interrupciones" }, { 55, " On " } }));
    f.out.text(placed({ { 1, "Something else" } }));
    f.out.text(placed({ { 1, "Canal=" }, { 8, "8" }, { 15, "99" }, { 25, "300" }, { 37, "6" },
        { 41, "NoRegistraInte" }, { 55, " Off" } }));
    // A channel line that stops after its first value; the other columns stay blank.
    f.out.text(placed({ { 1, "Canal=" }, { 8, "1" }, { 15, "77" } }));
    f.out.f64(15 * kMinute);
    f.out.u32(1);
    entry(f, 73, kT0 + kMinute);
    f.out.f64(0.001);
    f.out.u8(0);
    return f;
}

// A second fixed-column dialect: one channel line without a channel number, then three lines of
// bare values known by their columns alone. It holds no entries, so the settings are all there is
// to read.
File h7w()
{
    File f { {}, 30, {} };
    olderHeader(f, 6);
    // 12 counts the leading zero byte, \"Tipo=\" and the six characters of the name.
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
    // Five entries at g1 and three at g2; the last, 69, has no body.
    f.out.u32(8);
    const double g1 = kT0 + kMinute, g2 = kT0 + 11 * kMinute;
    entry(f, 77, g1);
    perChannel(f, 0x01, 8, 230);
    entry(f, 65, g1);
    spectrum(f, { { 0, { 10, 20, 30 } }, { 4, { 1, 2, 3 } } });
    entry(f, 98, g1);
    spectrum(f, { { 0, { 0.5f, 1.0f, 1.5f } }, { 4, { 0.1f, 0.2f, 0.3f } } });
    entry(f, 97, g1);
    // The second channel here is 5, where 65 and 98 have 4, and both channels hold two values
    // instead of three, so the spectra of one time do not line up.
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
    // Two entries for each of the two times, plus the flicker entry after the loop.
    f.out.u32(5);
    for (double t : { kT0 + kMinute, kT0 + 11 * kMinute }) {
        entry(f, 77, t);
        f.out.u32(8);
        // All eight positions get a presence byte, but values follow only for 0 and 1, in the
        // order minimum, maximum, average: 1, 3, 2 at position 0 and 11, 13, 12 at position 1.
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

// Recorder log of the current layout whose THD comes before the current and voltage harmonics
// of its time, as an edited file may order them.
File recorderThdFirst()
{
    File f { {}, 42, {} };
    Settings s;
    s.type = '1';
    s.topol = 2;
    header(f.out, " 4.2", 42, s);
    f.out.u32(8);
    for (double t : { kT0 + kMinute, kT0 + 11 * kMinute }) {
        entry(f, 77, t);
        perChannel(f, 0x03, 8, 230);
        // 72 has to stay ahead of 93 and 92; the order of these calls is the case this file exists
        // for.
        entry(f, 72, t);
        perChannel(f, 0x01, 8, 7);
        entry(f, 93, t);
        harmonics(f, 0x01, 4, 2);
        entry(f, 92, t);
        harmonics(f, 0x01, 4, 2);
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
        // Entries 0 to 2 share the first minute and 3 and 4 the second, which is what makes two
        // groups. The value passed to the body runs from 10 to 50, so each entry can be told from
        // the others.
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
        // Only the first 77 loses its time; the entries after it keep theirs. The exact comparison
        // holds because both sides come from the same expression.
        entry(f, 77, nanFirst && t == kT0 + 15 * kMinute ? std::nan("") : t);
        perChannel(f, 0x01, 8, 230);
        entry(f, 72, t);
        perChannel(f, 0x01, 8, 1);
        entry(f, 75, t);
        flicker(f, 0x01, 1, 0.5f);
        // The second 75 of the same time differs from the first by its value, 0.6 against 0.5, so
        // a test can tell which of the two it got.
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
    // If the length of the wave body were worked out wrongly, this entry's code and time would be
    // read from the wrong place.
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
    // Header, count, code and time are all well formed, so what is wrong with the file lies in
    // what `body` writes.
    File f { {}, 42, {} };
    header(f.out, " 4.2", 42, s);
    f.out.u32(1);
    entry(f, code, kT0 + kMinute);
    body(f);
    return f;
}

// A failure is reported on stderr and nothing is returned, so the caller goes on with the next
// file. The folder must already exist, as opening a stream does not create it.
void save(
    const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes)
{
    // Binary mode keeps a byte 0x0A from being turned into a line ending of two bytes on Windows.
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        std::fprintf(stderr, "wzdgen: cannot write %s\n", name.c_str());
}

} // namespace

// wzdgen --log <instrument> <wiring> <kind,kind,...> <file.wzd> [records]: one made log.
int makeLog(char** argv, int argc)
{
    LogSpec spec;
    spec.instrument = argv[2][0];
    spec.wiring = static_cast<unsigned>(std::atoi(argv[3]));
    // Removes the default kind 77, which would otherwise be added to those asked for.
    spec.kinds.clear();
    for (const char* p = argv[4]; *p;) {
        char* end = nullptr;
        const unsigned long tag = std::strtoul(p, &end, 10);
        // No digits at this place, as after a doubled comma or before a letter, or a number too
        // large for a code byte ends the run with exit code 2, before a file is written. A comma
        // at the end of the list is accepted.
        if (end == p || tag > 255)
            return 2;
        spec.kinds.push_back(static_cast<std::uint8_t>(tag));
        p = *end == ',' ? end + 1 : end;
    }
    if (argc > 6)
        spec.count = std::atoi(argv[6]);
    const std::string path = argv[5];
    const std::size_t slash = path.find_last_of('/');
    // save takes folder and name apart, so the path is split at the last '/'; a bare name goes to
    // the current folder.
    save(slash == std::string::npos ? "." : path.substr(0, slash),
        slash == std::string::npos ? path : path.substr(slash + 1), MakeLog(spec));
    return 0;
}

// Without --log and its four arguments, the one argument is the output folder. The fixtures are
// written in sequence, and the exit code is 2 for a wrong call.
int main(int argc, char** argv)
{
    if (argc >= 6 && std::string(argv[1]) == "--log")
        return makeLog(argv, argc);
    if (argc != 2) {
        std::fprintf(stderr,
            "usage: wzdgen <output folder>\n"
            "       wzdgen --log <instrument> <wiring> <kind,kind,...> <file.wzd> [records]\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Kept in a variable because the cut files below need both its bytes and its marks.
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
    save(dir, "recorder_thd_first.wzd", recorderThdFirst().out.bytes);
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
        // The wrong magic is as long as the right one, 13 characters, so the version text still
        // stands in its usual place.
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
    // Saves the first `size` bytes of the families file; `size` must not exceed its length.
    auto cut = [&](const char* name, std::size_t size) {
        save(dir, name, std::vector<unsigned char>(b.begin(), b.begin() + static_cast<long>(size)));
    };
    // 9 of the 13 bytes of the magic.
    cut("bad_cut_magic.wzd", 9);
    // 17 bytes of magic and version, the 4-byte length of the first header text, then 3 of its 12
    // characters.
    cut("bad_cut_header_text.wzd", 17 + 4 + 3);
    cut("bad_cut_entry_count.wzd", families.marks.at("entries") + 2);
    // Past the 4-byte count and the code byte, then 5 of the 8 bytes of the time.
    cut("bad_cut_entry_time.wzd", families.marks.at("entries") + 4 + 1 + 5);
    // Past the channel count, the presence byte and the status word of channel 0, then 2 bytes
    // into its first float.
    cut("bad_cut_body.wzd", families.marks.at("body") + 4 + 1 + 4 + 2);
    cut("bad_cut_screen.wzd", families.marks.at("screen") + 8);
    {
        // Cut inside a settings line and inside the settings tail.
        File f { {}, 42, {} };
        header(f.out, " 4.2", 42, Settings {});
        const std::size_t end = f.out.size();
        // Taking off both intervals, 8 bytes each, and 3 more leaves one byte of the float that
        // ends the settings tail.
        save(dir, "bad_cut_tail.wzd",
            std::vector<unsigned char>(
                f.out.bytes.begin(), f.out.bytes.begin() + static_cast<long>(end - 8 - 8 - 3)));
        // 16 bytes of intervals and 22 of tail (two doubles, two bytes, a float), then 20
        // characters of the last settings line, whose length prefix still announces the whole
        // line.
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
                // Eight channels, the first present with 1281 samples announced and one written.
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
        { "wave_samples", [](File& f) { waveEvent(f, 1, 5, 901, 0, 0); } },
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
    // Gives each body above the entry code under which it is read. The loop uses at(), which
    // throws for a missing name, so a new body needs a line here too.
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
    // Time stamps no record can carry: before 31 December 1899, negative, not a number,
    // infinite, beyond the year 9999.
    const std::pair<const char*, double> badTimes[] = { { "bad_time.wzd", 0.5 },
        { "bad_time_negative.wzd", -45000.0 },
        { "bad_time_nan.wzd", std::numeric_limits<double>::quiet_NaN() },
        { "bad_time_inf.wzd", std::numeric_limits<double>::infinity() },
        { "bad_time_year_10000.wzd", 1e300 } };
    for (const auto& [name, time] : badTimes) {
        File f { {}, 42, {} };
        header(f.out, " 4.2", 42, Settings {});
        f.out.u32(1);
        // An ordinary single-value entry apart from the time, so that the time is the only thing
        // tested.
        entry(f, 70, time);
        singleValue(f, 1, 2, 3, 0);
        save(dir, name, f.out.bytes);
    }
    {
        // A version-1.0 entry stamped before 1900 (days below 1.0), without events.
        WzdEmitter e;
        e.raw("Fichero WZD V 1.0");
        e.u32(1);
        // Time, minimum, maximum and average, in the layout of version10(); the zero after them is
        // the event count.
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
        // One note and the 12 settings lines are announced, but the file ends after the first, a
        // line of 600 characters.
        e.u32(13);
        e.text(std::string(600, 'n'));
        save(dir, "bad_line_600.wzd", e.bytes);
    }
    {
        WzdEmitter e;
        e.raw("Fichero WZD V 4.2");
        // The first header text claims 0x7FFFFFFF bytes, the largest signed 32-bit value, and four
        // follow.
        e.u32(0x7FFFFFFF);
        e.raw("Site");
        save(dir, "bad_count_header_text.wzd", e.bytes);
    }
    return 0;
}
