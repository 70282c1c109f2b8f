#pragma once
// The one table by kind tag. Every kind-dependent operation (delete, copy, size, cache
// family, file bodies, unit texts) is derived from it. Adding a kind touches two files: its
// class, with its line in the kind list at the end of the same header (such as
// MedidaRecords.h), and its row in KindFacts.cpp: how the views name, count (OwnCounter for a
// counter of its own), chart and scale it (its chart panel, whose charts also choose the
// channels its export columns and its statistics phases offer), whether the record walk takes
// it for an event and how the event views mark it (an event of a layout with event cells is
// drawn only with its mark), its spreadsheet layout, its export cells, its statistics listing,
// its parts in the harmonic scale conversion and the EN 50160 report, and its box on a page
// whose boxes come from the kind rows (`pageBox`: the page's tab and option box follow); its
// event cells, whether its records stand at an event's time and how a page reads its values
// come with its layout. A boxed kind is charted by a row of its page's builder (the KindPage
// value names the file), which the page's test asks for when it is missing. The walk of every kind
// through the views (tests/logwindow/KindViewsWalkTest.cpp) names a view that shows less. Only
// new vocabulary goes elsewhere: a new export box (ExportParams.h, the dialog's box list and
// the export columns), a new text, a new shape of grid row or printed line (SheetLayout.h and
// its renderer in sheet/core), a new layout (its header, included and its list gathered in
// Records.h, its RecordLayout value in Base.h and its description in RecordLayouts.h, which
// says what else it needs). Tags 4 and 5 and every tag past the last entry have no class:
// operations over them do nothing.
#include "model/RecordLayouts.h"
#include "model/Records.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

// One past the highest tag of the table.
inline constexpr int KindTagCount = [] {
    int count = 0;
#define LUMARIX_KIND_TAG_END(T) count = T::KindTag + 1 > count ? T::KindTag + 1 : count;
    LUMARIX_RECORD_KINDS(LUMARIX_KIND_TAG_END)
#undef LUMARIX_KIND_TAG_END
    return count;
}();

// A class of a layout without a description fails there alone.
#define LUMARIX_CHECK_KIND(T)                                                                      \
    static_assert(!Described<T::Layout>() ||                                                       \
            (std::is_base_of_v<typename DescriptionOf<T>::Class, T> &&                             \
                sizeof(T) == sizeof(typename DescriptionOf<T>::Class)),                            \
        #T " is of its layout's class and adds no fields to it");                                  \
    static_assert(!std::is_polymorphic_v<T>, #T " stays a plain structure");

LUMARIX_RECORD_KINDS(LUMARIX_CHECK_KIND)
#undef LUMARIX_CHECK_KIND

// Two classes of one tag would make a file's records ambiguous.
static_assert([] {
    bool seen[256] = {};
#define LUMARIX_KIND_SEEN(T)                                                                       \
    if (seen[T::KindTag])                                                                          \
        return false;                                                                              \
    seen[T::KindTag] = true;
    LUMARIX_RECORD_KINDS(LUMARIX_KIND_SEEN)
#undef LUMARIX_KIND_SEEN
    return true;
}(), "every record class has a tag of its own");

// Calls f.template operator()<T>() with the class T of the tag and returns its result. For a
// tag without a class it calls nothing and returns a value-initialised result (or nothing).
// f is usually a template lambda: withRecordType(tag, [&]<class T>() { ... });
template<class F> decltype(auto) withRecordType(std::uint8_t tag, F&& f)
{
    using Result = decltype(f.template operator()<Base>());
    static_assert(!std::is_reference_v<Result>, "tags without a class need a value to return");
    switch (tag) {
#define LUMARIX_KIND_CASE(T)                                                                       \
    case T::KindTag:                                                                               \
        return f.template operator()<T>();
        LUMARIX_RECORD_KINDS(LUMARIX_KIND_CASE)
#undef LUMARIX_KIND_CASE
    default:
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result {};
    }
}

// The families of the per-window record cache are the layouts their descriptions cache: each
// holds copies made with its layout's class. None: not cached (screens, time marks, instrument
// identity, TDD, tags without class).
using CacheFamily = RecordLayout;

// The layout of every tag, RecordLayout::None for a tag without a class.
inline constexpr std::array<RecordLayout, 256> kLayoutOfTag = [] {
    std::array<RecordLayout, 256> layouts {};
    layouts.fill(RecordLayout::None);
#define LUMARIX_KIND_LAYOUT(T) layouts[T::KindTag] = T::Layout;
    LUMARIX_RECORD_KINDS(LUMARIX_KIND_LAYOUT)
#undef LUMARIX_KIND_LAYOUT
    return layouts;
}();

bool RecordKindExists(std::uint8_t tag);
constexpr RecordLayout LayoutOf(std::uint8_t tag)
{
    return kLayoutOfTag[tag];
}
// The description's facts of the tag's layout; nothing for a tag without a class.
constexpr const LayoutFacts& LayoutFactsOf(std::uint8_t tag)
{
    return FactsOfLayout(LayoutOf(tag));
}
CacheFamily CacheFamilyOf(std::uint8_t tag);
// sizeof the tag's class; 0 for a tag without a class.
std::size_t RecordSize(std::uint8_t tag);
// The class name of the tag ("RMSVoltPhN"); empty for a tag without a class.
std::string_view RecordClassName(std::uint8_t tag);
