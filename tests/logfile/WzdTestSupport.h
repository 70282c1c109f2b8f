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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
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

// Each stored field of a record by its name, as the bytes of its fingerprint; a name that
// recurs (an array per channel) is numbered from its second time on ("orders#1").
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
        add(name, [&](auto& f) { f.bounded(name, a); });
    }
    template<class A> void unbounded(const char* name, const A& a)
    {
        add(name, [&](auto& f) { f.unbounded(name, a); });
    }
    void vector(const char* name, const std::vector<float>& v)
    {
        add(name, [&](auto& f) { f.vector(name, v); });
    }

private:
    template<class Print> void add(const char* name, Print print)
    {
        Fingerprint f;
        print(f);
        const auto seen = std::count_if(fields.begin(), fields.end(), [name](const auto& field) {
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

// Gives every field of a record a value of its own, arrays a few elements (or, with `full`,
// bounded arrays all they hold).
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
        value = static_cast<T>(next_++ % 100 + 1);
    }
    template<std::size_t N> void text(const char*, std::array<char, N>& chars)
    {
        for (char& c : chars)
            c = static_cast<char>('a' + next_++ % 26);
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
