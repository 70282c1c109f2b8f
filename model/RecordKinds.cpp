/*
 * Answers questions about a kind tag from the header's table, so a new kind needs no change here.
 */
#include "model/RecordKinds.h"

bool RecordKindExists(std::uint8_t tag)
{
    // For a tag without a class the lambda is not called and the value-initialised result is
    // false.
    return withRecordType(tag, []<class T>() { return true; });
}

CacheFamily CacheFamilyOf(std::uint8_t tag)
{
    // Total demand distortion records are kept out of the cache like screens and time marks.
    if (tag == TDD::KindTag || !LayoutFactsOf(tag).cached)
        return CacheFamily::None;
    return LayoutOf(tag);
}

std::size_t RecordSize(std::uint8_t tag)
{
    return withRecordType(tag, []<class T>() { return sizeof(T); });
}

std::string_view RecordClassName(std::uint8_t tag)
{
    switch (tag) {
#define LUMARIX_KIND_NAME(T)                                                                       \
    case T::KindTag:                                                                               \
        return #T;
        // Each name is a string literal, so the returned view stays valid.
        LUMARIX_RECORD_KINDS(LUMARIX_KIND_NAME)
#undef LUMARIX_KIND_NAME
    default:
        return {};
    }
}
