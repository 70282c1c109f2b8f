#pragma once
// Shared helpers of the wzd tests: fixture paths, loading, records with every field filled,
// and a byte fingerprint of a record (every stored field through the record's field
// visitation) to compare logs.
#include "logfile/WzdReader.h"
#include "logfile/WzdxCodec.h"
#include "model/LogDocument.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace wzdtest {

constexpr double kT0 = 45000.0; // the generator's first time stamp
constexpr double kMinute = 1.0 / 1440;

inline std::filesystem::path fixture(const std::string& name)
{
    // Tests run by CTest get the variable; one run by hand from the source root finds the tree.
    const char* root = std::getenv("LUMARIX_TEST_DATA");
    const std::filesystem::path data = root
        ? std::filesystem::path(root)
        : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    return data / "wzd" / name;
}

// A fresh folder named after the running test, for the files it writes; the caller removes it.
inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
    const auto folder = std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::vector<char> bytesOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

inline std::vector<std::uint8_t> tagsOf(const LogDocument& log)
{
    std::vector<std::uint8_t> tags;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        tags.push_back(log.Records.Get(i)->kindTag);
    return tags;
}

class Fingerprint {
public:
    std::string bytes;

    template<class T> void scalar(const char*, const T& x) { raw(&x, sizeof x); }
    template<class A> void text(const char*, const A& a) { raw(a.data(), a.size()); }
    template<class A> void bounded(const char*, const A& a)
    {
        scalar("", a.size());
        for (const auto& element : a)
            item(element);
    }
    template<class A> void unbounded(const char* name, const A& a) { bounded(name, a); }
    void vector(const char*, const std::vector<float>& v)
    {
        scalar("", v.size());
        raw(v.data(), v.size() * sizeof(float));
    }

private:
    void raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
    template<class E> void item(const E& element)
    {
        if constexpr (std::is_arithmetic_v<E>)
            scalar("", element);
        else
            visitFields(element, *this);
    }
};

// The members of an array's structures, each over every element of the array.
class MemberPrints {
public:
    std::vector<std::pair<std::string, Fingerprint>> members;

    template<class T> void scalar(const char* name, const T& x) { at(name).scalar(name, x); }
    template<class A> void text(const char* name, const A& a) { at(name).text(name, a); }
    template<class A> void bounded(const char* name, const A& a) { at(name).bounded(name, a); }
    template<class A> void unbounded(const char* name, const A& a) { at(name).unbounded(name, a); }
    void vector(const char* name, const std::vector<float>& v) { at(name).vector(name, v); }

private:
    Fingerprint& at(const char* name)
    {
        for (auto& [member, print] : members)
            if (member == name)
                return print;
        return members.emplace_back(name, Fingerprint {}).second;
    }
};

// Each stored field of a record by its name, as the bytes of its fingerprint; a name that
// recurs (an array per channel) is numbered from its second time on ("orders#1"). An array of
// structures gives its count under its own name and each member of its elements under both
// names ("orders.averagePhase").
class FieldPrints {
public:
    std::vector<std::pair<std::string, std::string>> fields;

    template<class T> void scalar(const char* name, const T& x)
    {
        add(name, [&](auto& f) { f.scalar(name, x); });
    }
    template<class A> void text(const char* name, const A& a)
    {
        add(name, [&](auto& f) { f.text(name, a); });
    }
    template<class A> void bounded(const char* name, const A& a)
    {
        array(name, a, [&](auto& f) { f.bounded(name, a); });
    }
    template<class A> void unbounded(const char* name, const A& a)
    {
        array(name, a, [&](auto& f) { f.unbounded(name, a); });
    }
    void vector(const char* name, const std::vector<float>& v)
    {
        add(name, [&](auto& f) { f.vector(name, v); });
    }

private:
    template<class A, class Print> void array(const char* name, const A& a, Print whole)
    {
        using Element = std::remove_cvref_t<decltype(*a.begin())>;
        if constexpr (std::is_arithmetic_v<Element>) {
            add(name, whole);
        } else {
            add(name, [&](auto& f) { f.scalar(name, a.size()); });
            MemberPrints elements;
            for (const auto& element : a)
                visitFields(element, elements);
            for (auto& [member, print] : elements.members)
                add(std::string(name) + "." + member, [&](auto& f) { f.bytes = print.bytes; });
        }
    }

    template<class Print> void add(const std::string& name, Print print)
    {
        Fingerprint f;
        print(f);
        const auto seen = std::count_if(fields.begin(), fields.end(), [&name](const auto& field) {
            return field.first.compare(0, field.first.find('#'), name) == 0;
        });
        std::string key = name;
        if (seen > 0) {
            key += '#';
            key += std::to_string(seen);
        }
        fields.emplace_back(std::move(key), std::move(f.bytes));
    }
};

inline std::vector<std::pair<std::string, std::string>> fieldPrints(const Base& record)
{
    FieldPrints prints;
    withRecordType(
        record.kindTag, [&]<class T>() { visitFields(static_cast<const T&>(record), prints); });
    return prints.fields;
}

// The names of the fields in which two records of one class differ, those in `skipped` left
// out; with `only`, just those among `only`.
inline std::vector<std::string> differingFields(const Base& a, const Base& b,
    const std::vector<std::string>& skipped, const std::vector<std::string>* only = nullptr)
{
    if (a.kindTag != b.kindTag)
        return { "kindTag" };
    const auto left = fieldPrints(a), right = fieldPrints(b);
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const std::string& name = left[i].first;
        const auto listed = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        if (listed(skipped) || (only && !listed(*only)))
            continue;
        if (left[i].second != right[i].second)
            differing.push_back(name);
    }
    return differing;
}

inline std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Gives every field of a record a value of its own that uses the whole of its type, arrays a
// few elements (or, with `full`, bounded arrays all they hold): floating-point values carry a
// fraction down to their last bit whose thousandths a rounding to two decimals or to whole units
// moves, whatever field or element they fall on, at magnitudes from hundredths to past a 32-bit
// integer (a double's, which a float does not hold either), every other one negative; integers
// stand near either end of their range; text bytes take every value but 0. A writer or reader that
// narrows a field (whole units, two decimals, a double through a float, 32 bits through 16) changes
// its value and the field is named.
class Filler {
public:
    explicit Filler(int seed, int skipFields = 0, bool full = false)
        : next_(seed), skip_(skipFields), full_(full)
    {
    }

    template<class T> void scalar(const char*, T& value)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        value = wholeValue<T>(next_++);
    }
    template<std::size_t N> void text(const char*, std::array<char, N>& chars)
    {
        for (char& c : chars)
            c = static_cast<char>(1 + next_++ % 255);
    }
    template<class A> void bounded(const char* name, A& array)
    {
        ASSERT_TRUE(array.tryResize(
            full_ ? array.capacity() : std::min<std::uint32_t>(array.capacity(), 3)));
        Elements(array, name);
    }
    template<class A> void unbounded(const char* name, A& array)
    {
        array.resize(2);
        Elements(array, name);
    }
    void vector(const char* name, std::vector<float>& values)
    {
        values.resize(3);
        for (float& value : values)
            scalar(name, value);
    }

    template<class T> static T wholeValue(int n)
    {
        if constexpr (std::is_floating_point_v<T>) {
            // A float's largest stay where a step is below a thousandth, a double's where it is
            // below a ten-thousandth, at the top of the factor below. The class follows no period
            // of the fields, so the elements of an array of structures differ in theirs.
            constexpr double kDoubleMagnitudes[] = { 230.0, 0.01, 1e11, 5.5, 3e9, 47.0 };
            constexpr double kFloatMagnitudes[] = { 230.0, 0.01, 1.1e3, 5.5, 4e2, 47.0 };
            const int sizeClass = (n + n / 6 + n / 36) % 6;
            const double magnitude = sizeof(T) == sizeof(double) ? kDoubleMagnitudes[sizeClass]
                                                                 : kFloatMagnitudes[sizeClass];
            double raw = magnitude * (1.0 + (n % 89 + 1) / 7.0);
            // Hundredths two to eight tenths from a whole one: a rounding to two decimals (or to
            // whole units) moves the value by at least two thousandths.
            while (std::fabs(raw * 100.0 - std::round(raw * 100.0)) < 0.2)
                raw += 0.0043;
            // The lowest bit set: a double through a float loses it.
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            const T value = std::bit_cast<T>(Bits(std::bit_cast<Bits>(static_cast<T>(raw)) | 1u));
            return n % 2 ? -value : value;
        } else {
            // Near the top of the range, near the bottom for every other signed one.
            const auto offset = static_cast<T>(n % 50);
            if (std::is_signed_v<T> && n % 2)
                return static_cast<T>(std::numeric_limits<T>::min() + offset);
            return static_cast<T>(std::numeric_limits<T>::max() - offset);
        }
    }

private:
    template<class A> void Elements(A& array, const char* name)
    {
        for (auto& element : array) {
            if constexpr (std::is_arithmetic_v<std::remove_reference_t<decltype(element)>>)
                scalar(name, element);
            else
                visitFields(element, *this);
        }
    }

    int next_;
    int skip_;
    bool full_;
};

// A record of the tag, every field filled, at `time`, with the channel mask `seed`; with
// `full`, bounded arrays filled to their capacity.
inline Base* Filled(std::uint8_t tag, double time, int seed, bool full = false)
{
    RecordPtr record = MakeRecord(tag);
    withRecordType(tag, [&]<class T>() {
        Filler filler(seed, wzdx::ColumnFields, full);
        visitFields(static_cast<T&>(*record), filler);
    });
    record->time = time;
    record->channelMask = static_cast<std::uint8_t>(seed);
    return record.release();
}

inline std::string fingerprint(const Base& record)
{
    Fingerprint f;
    withRecordType(
        record.kindTag, [&]<class T>() { visitFields(static_cast<const T&>(record), f); });
    return f.bytes;
}

} // namespace wzdtest
