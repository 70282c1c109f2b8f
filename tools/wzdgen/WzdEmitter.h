#pragma once
// Writes wzd files field by field, independently of the program's own writer, so that the
// reader is tested against the layout rather than against the writer's habits.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace wzdgen {

class WzdEmitter {
public:
    std::vector<unsigned char> bytes;

    template<typename T> void put(T value)
    {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void u8(unsigned v) { put<std::uint8_t>(static_cast<std::uint8_t>(v)); }
    void u32(std::uint32_t v) { put(v); }
    void i16(std::int16_t v) { put(v); }
    void f32(float v) { put(v); }
    void f64(double v) { put(v); }
    void raw(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
    void text(std::string_view t)
    {
        u32(static_cast<std::uint32_t>(t.size()));
        raw(t);
    }
    // A settings line: written with a leading blank that becomes a zero byte.
    void settingsLine(std::string line)
    {
        line[0] = '\0';
        text(line);
    }
    std::size_t size() const { return bytes.size(); }
};

// The configuration fields a written settings block carries.
struct Settings {
    char type = 'F';
    int dip[8] = { 0 }, swell[8] = { 0 }, transient[8] = { 0 };
    bool interruptions[8] = { false };
    int me = 0, pt = 1, st = 1000, pc = 1, sc = 1000;
    double vnom = 230, cnom = 1, fnom = 50;
    int topol = 0, idiom = 0;
    char nomfa = 'E';
    int armon = 0, lxver = 4600;
    int confMode = -1, appMode = 0, pm = 1, pd = 0, mt = 0, ne = 0, np = 0, cm = 1;
    std::string measName = "0", fw = "X", ns = "X", curr;
    double dates[2] = { 0, 0 };
    unsigned char twoBytes[2] = { 0, 0 };
    float lastValue = 1.0f;
};

// Every field given a value other than a new log's, several beyond the columns of the older
// fixed layout.
inline Settings RichSettings()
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

// Two decimals right-aligned in `width` characters, with a point whatever the locale: the
// generator also runs inside tests that set a comma-decimal locale.
inline std::string fixed2(double value, int width)
{
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    std::string text(digits, end);
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

inline std::string format(const char* fmt, auto... args)
{
    char buffer[600];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// The 12 lines of the dialect the program writes, then the tail that LXVer calls for.
inline void writtenSettings(WzdEmitter& out, const Settings& s)
{
    out.settingsLine(format(" Tipo=%c", s.type));
    for (int i = 0; i < 8; ++i)
        out.settingsLine(format(" Canal=%2d", i) + format(" Dip=%4d", s.dip[i]) +
            format(" Pico=%4d", s.swell[i]) + format(" Umbral=%4d", s.transient[i]) +
            (s.interruptions[i] ? " Interrupciones" : " NoRegistraInte"));
    out.settingsLine(" " + format(" Me=%10d", s.me) + format(" PT=%7d", s.pt) +
        format(" ST=%7d", s.st) + format(" PC=%7d", s.pc) + format(" SC=%7d", s.sc));
    out.settingsLine(" " + (" VNom=" + fixed2(s.vnom, 10)) + (" CNom=" + fixed2(s.cnom, 10)) +
        (" FNom=" + fixed2(s.fnom, 10)) + format(" Topol=%7d", s.topol) +
        format(" Idiom=%7d", s.idiom) + format(" NomFa=%c", s.nomfa));
    out.settingsLine(" " + format(" Armon=%1d", s.armon) + format(" LXVer=%4d ", s.lxver) +
        format("<confMode>%d</confMode>", s.confMode) + format("<appMode>%d</appMode>", s.appMode) +
        "<measName>" + s.measName + "</measName><fw>" + s.fw + "</fw><ns>" + s.ns + "</ns>" +
        format("<pm>%d</pm>", s.pm) + "<curr>" + s.curr + "</curr>" + format("<pd>%d</pd>", s.pd) +
        format("<mt>%d</mt>", s.mt) + format("<ne>%d</ne>", s.ne) + format("<np>%d</np>", s.np) +
        format("<cm>%d</cm>", s.cm) + " 678901234 ");
    if (s.lxver >= 4004) {
        out.f64(s.dates[0]);
        out.f64(s.dates[1]);
    }
    if (s.lxver >= 4016) {
        out.u8(s.twoBytes[0]);
        out.u8(s.twoBytes[1]);
    }
    if ((s.lxver >= 4031 && s.lxver <= 4034) || s.lxver >= 4201)
        out.f32(s.lastValue);
}

// Magic, header texts, notes and the written settings block, intervals; the caller then
// writes the entry count and the entries.
inline void header(WzdEmitter& out, std::string_view versionText, int v, const Settings& s,
    const std::vector<std::string>& notes = {}, double interval = 10.0 / 1440, double second = 0,
    std::string_view magic = "Fichero WZD V")
{
    out.raw(magic);
    out.raw(versionText);
    out.text("Substation 4");
    out.text("Client A");
    out.u32(static_cast<std::uint32_t>(notes.size() + 12));
    for (const auto& note : notes)
        out.text(note);
    writtenSettings(out, s);
    out.f64(interval);
    if (v >= 42)
        out.f64(second);
}

} // namespace wzdgen
