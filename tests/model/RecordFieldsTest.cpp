/*
 * Sends records and the configuration header through bytes and back, to show that their visitors
 * treat the same fields alike when writing and reading. Filler gives a source object recognisable
 * values, ByteWriter turns it into a string, and ByteReader fills a fresh object from that string.
 * The bytes hold no field names or types, so both sides must agree on order and width. The fresh
 * object is then written again and the two strings compared, which needs no equality operator on
 * the records.
 */
#include "model/QzConfiguration.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Writes every visited field as raw bytes, counts before array elements.
struct ByteWriter {
    std::string bytes;

    template<class T> void raw(const T& value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template<class T> void element(const T& value)
    {
        // Numbers end the recursion; a structured element goes back through visitFields with this
        // same visitor, so its fields follow inline.
        if constexpr (std::is_arithmetic_v<T>)
            raw(value);
        else
            visitFields(value, *this);
    }
    template<class T> void scalar(const char*, const T& value) { raw(value); }
    template<std::size_t N> void text(const char*, const std::array<char, N>& value)
    {
        bytes.append(value.data(), N);
    }
    template<class A> void bounded(const char*, const A& array)
    {
        // The count is written in whatever type size() returns, while the reader takes four bytes,
        // so that type must be 32 bits wide.
        raw(array.size());
        for (const auto& value : array)
            element(value);
    }
    template<class A> void unbounded(const char*, const A& array)
    {
        raw(array.size());
        for (const auto& value : array)
            element(value);
    }
    void vector(const char*, const std::vector<float>& values)
    {
        raw(static_cast<std::uint32_t>(values.size()));
        for (float value : values)
            raw(value);
    }
};

// Reads what ByteWriter wrote; refuses counts above a bounded array's capacity.
struct ByteReader {
    // A view into the caller's string, which must outlive the reader. Its front advances with each
    // read, so what is left is unread.
    std::string_view bytes;
    bool failed = false;

    template<class T> void raw(T& value)
    {
        if (bytes.size() < sizeof value) {
            // On short input the value stays as it was and nothing is consumed; a count that
            // cannot be read therefore stays 0.
            failed = true;
            return;
        }
        std::memcpy(&value, bytes.data(), sizeof value);
        bytes.remove_prefix(sizeof value);
    }
    template<class T> void element(T& value)
    {
        if constexpr (std::is_arithmetic_v<T>)
            raw(value);
        else
            visitFields(value, *this);
    }
    template<class T> void scalar(const char*, T& value) { raw(value); }
    template<std::size_t N> void text(const char*, std::array<char, N>& value)
    {
        for (char& c : value)
            raw(c);
    }
    template<class A> void bounded(const char*, A& array)
    {
        std::uint32_t count = 0;
        raw(count);
        if (!array.tryResize(count)) {
            // The refused array's elements stay unread, so later fields start at the wrong byte.
            // Nothing resets the flag, so callers can test it once at the end.
            failed = true;
            return;
        }
        for (auto& value : array)
            element(value);
    }
    template<class A> void unbounded(const char*, A& array)
    {
        std::uint32_t count = 0;
        raw(count);
        array.resize(count);
        for (auto& value : array)
            element(value);
    }
    void vector(const char*, std::vector<float>& values)
    {
        std::uint32_t count = 0;
        raw(count);
        values.resize(count);
        for (float& value : values)
            raw(value);
    }
};

// Gives every field a distinct value, arrays a count below their capacity.
struct Filler {
    int next = 1;

    template<class T> void element(T& value)
    {
        // The remainder keeps values within 0 to 99, which fits even a one-byte number; the
        // hundredth value is 0.
        if constexpr (std::is_arithmetic_v<T>)
            value = static_cast<T>(next++ % 100);
        else
            visitFields(value, *this);
    }
    template<class T> void scalar(const char* name, T& value)
    {
        // The tag set by the constructor must survive, since the round trip later compares it with
        // the kind asked for.
        if (std::strcmp(name, "kindTag") != 0)
            element(value);
    }
    template<std::size_t N> void text(const char*, std::array<char, N>& value) { value.fill('x'); }
    template<class A> void bounded(const char*, A& array)
    {
        // A capacity of 8 gives 5 elements, and a capacity of 1 still gives one, so the element
        // code runs.
        array.resize(array.capacity() / 2 + 1);
        for (auto& value : array)
            element(value);
    }
    template<class A> void unbounded(const char*, A& array)
    {
        array.resize(3);
        for (auto& value : array)
            element(value);
    }
    void vector(const char*, std::vector<float>& values)
    {
        values.assign(4, static_cast<float>(next++));
    }
};

template<class R> std::string written(const R& record)
{
    ByteWriter writer;
    visitFields(record, writer);
    return writer.bytes;
}

TEST(RecordFields, EveryKindReadsBackWhatItsVisitorWrote)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        if (!RecordKindExists(t))
            continue;
        withRecordType(t, [&]<class T>() {
            T source;
            Filler filler;
            visitFields(source, filler);
            const std::string bytes = written(source);
            T target;
            ByteReader reader { bytes };
            visitFields(target, reader);
            EXPECT_FALSE(reader.failed) << RecordClassName(t);
            // Leftover bytes would mean the reader visited less than the writer did.
            EXPECT_TRUE(reader.bytes.empty()) << RecordClassName(t);
            EXPECT_EQ(written(target), bytes) << RecordClassName(t);
            EXPECT_EQ(target.kindTag, t);
        });
    }
}

TEST(RecordFields, ReaderRefusesCountAboveCapacity)
{
    Medida source(Instrument::AnalyserQ56, 0, true, true);
    std::string bytes = written(source);
    // The first array count follows time (8), tag, mask (2) and channelCount (4).
    const std::uint32_t tooMany = 9;
    // The count at offset 14 is not aligned for a 32-bit write, hence the byte copy.
    std::memcpy(bytes.data() + 14, &tooMany, sizeof tooMany);
    Medida target;
    ByteReader reader { bytes };
    visitFields(target, reader);
    EXPECT_TRUE(reader.failed);
    EXPECT_EQ(target.maxValues.size(), 8u);
}

TEST(RecordFields, HeaderReadsBackWhatItsVisitorWrote)
{
    qz::Configuration source;
    Filler filler;
    visitFields(source, filler);
    const std::string bytes = written(source);
    qz::Configuration target;
    ByteReader reader { bytes };
    visitFields(target, reader);
    EXPECT_FALSE(reader.failed);
    EXPECT_EQ(written(target), bytes);
    // Equal bytes alone would also result if the visitor skipped the texts; a size of 3 shows this
    // one was filled and read back.
    EXPECT_EQ(target.texts[7].size(), 3u);
}

} // namespace
