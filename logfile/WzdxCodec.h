#pragma once

// Record bodies of the wzdx store: every field a record's visitor hands out, in its order, in a
// fixed little-endian layout. Arrays carry their count as 32 bits before their elements; a
// bounded array holds only its counted elements. The time, kind tag and channel mask are
// columns of their own, so a record body starts after them.

#include "logfile/WzdxSqlite.h"
#include "model/Base.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace wzdx {

// The base fields a record body leaves to the columns: time, kind tag and channel mask.
inline constexpr int ColumnFields = 3;

template<class T> void PutLittleEndian(std::vector<std::uint8_t>& out, T value)
{
    static_assert(std::is_arithmetic_v<T>);
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

class BodyWriter {
public:
    // skipFields: leading top-level scalars that are stored elsewhere.
    explicit BodyWriter(std::vector<std::uint8_t>& out, int skipFields = 0)
        : out_(out), skip_(skipFields)
    {
    }

    template<class T> void scalar(const char*, const T& value)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        PutLittleEndian(out_, value);
    }
    template<std::size_t N> void text(const char*, const std::array<char, N>& chars)
    {
        out_.insert(out_.end(), chars.begin(), chars.end());
    }
    // A count set past the capacity by an unchecked resize is held at it, as iteration is.
    template<class A> void bounded(const char*, const A& array)
    {
        Elements(std::min(array.size(), array.capacity()), array.data());
    }
    template<class A> void unbounded(const char*, const A& array)
    {
        Elements(array.size(), array.data());
    }
    void vector(const char*, const std::vector<float>& values)
    {
        Elements(static_cast<std::uint32_t>(values.size()), values.data());
    }

private:
    template<class T> void Elements(std::uint32_t count, const T* items)
    {
        PutLittleEndian(out_, count);
        if constexpr (std::is_arithmetic_v<T>) {
            if constexpr (std::endian::native == std::endian::little) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(items);
                out_.insert(out_.end(), bytes, bytes + std::size_t { count } * sizeof(T));
            } else {
                for (std::uint32_t i = 0; i < count; ++i)
                    PutLittleEndian(out_, items[i]);
            }
        } else {
            for (std::uint32_t i = 0; i < count; ++i)
                visitFields(items[i], *this);
        }
    }

    std::vector<std::uint8_t>& out_;
    int skip_;
};

class BodyReader {
public:
    BodyReader(std::span<const std::uint8_t> bytes, int skipFields = 0)
        : bytes_(bytes), skip_(skipFields)
    {
    }

    template<class T> void scalar(const char* name, T& value)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        value = Take<T>(name);
    }
    template<std::size_t N> void text(const char* name, std::array<char, N>& chars)
    {
        std::memcpy(chars.data(), Bytes(N, name), N);
    }
    template<class A> void bounded(const char* name, A& array)
    {
        const std::uint32_t count = Take<std::uint32_t>(name);
        if (!array.tryResize(count))
            Fail(name, "count " + std::to_string(count) + " above capacity");
        Elements(count, array.data(), name);
        // Files written before a transient kept only its recorded channels give each absent one
        // its full capacity of zeros.
        if constexpr (requires { array.releaseZeros(); })
            array.releaseZeros();
    }
    template<class A> void unbounded(const char* name, A& array)
    {
        const std::uint32_t count = Count<typename A::value_type>(name);
        array.resize(count);
        Elements(count, array.data(), name);
    }
    void vector(const char* name, std::vector<float>& values)
    {
        values.resize(Count<float>(name));
        Elements(static_cast<std::uint32_t>(values.size()), values.data(), name);
    }

    // Refuses bytes left over: a body longer than its class is as damaged as a shorter one.
    void Finish() const
    {
        if (position_ != bytes_.size())
            Fail("body", std::to_string(bytes_.size() - position_) + " bytes left over");
    }

private:
    [[noreturn]] void Fail(const char* name, const std::string& what) const
    {
        throw WzdxError(std::string("damaged record body at ") + name + ": " + what);
    }

    const std::uint8_t* Bytes(std::size_t n, const char* name)
    {
        if (n > bytes_.size() - position_)
            Fail(name, "body too short");
        const std::uint8_t* at = bytes_.data() + position_;
        position_ += n;
        return at;
    }

    template<class T> T Take(const char* name)
    {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, Bytes(sizeof(T), name), sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(raw, raw + sizeof(T));
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    // A heap count is checked against the bytes that remain before anything is allocated, so
    // a damaged count cannot ask for gigabytes. Every element takes at least one byte.
    template<class T> std::uint32_t Count(const char* name)
    {
        const std::uint32_t count = Take<std::uint32_t>(name);
        const std::size_t least = std::is_arithmetic_v<T> ? sizeof(T) : 1;
        if (std::size_t { count } * least > bytes_.size() - position_)
            Fail(name, "count " + std::to_string(count) + " beyond the body");
        return count;
    }

    template<class T> void Elements(std::uint32_t count, T* items, const char* name)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            const std::size_t size = std::size_t { count } * sizeof(T);
            const std::uint8_t* from = Bytes(size, name);
            if (size > 0)
                std::memcpy(items, from, size);
            if constexpr (std::endian::native == std::endian::big)
                for (std::uint32_t i = 0; i < count; ++i) {
                    auto* raw = reinterpret_cast<std::uint8_t*>(items + i);
                    std::reverse(raw, raw + sizeof(T));
                }
        } else {
            for (std::uint32_t i = 0; i < count; ++i)
                visitFields(items[i], *this);
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    int skip_;
};

} // namespace wzdx
