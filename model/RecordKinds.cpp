#include "model/RecordKinds.h"

bool RecordKindExists(std::uint8_t tag)
{
    return withRecordType(tag, []<class T>() { return true; });
}

RecordLayout LayoutOf(std::uint8_t tag)
{
    return withRecordType(tag, []<class T>() { return T::Layout; });
}

CacheFamily CacheFamilyOf(std::uint8_t tag)
{
    // Total demand distortion records are kept out of the cache like screens and time marks.
    if (tag == TDD::KindTag)
        return CacheFamily::None;
    switch (LayoutOf(tag)) {
    case RecordLayout::Medida:
        return CacheFamily::Medida;
    case RecordLayout::UnbalanceVn:
        return CacheFamily::UnbalanceVn;
    case RecordLayout::Pst:
        return CacheFamily::Pst;
    case RecordLayout::Espectro:
        return CacheFamily::Espectro;
    case RecordLayout::Dip:
        return CacheFamily::Dip;
    case RecordLayout::VHarm:
        return CacheFamily::VHarm;
    case RecordLayout::VRT:
        return CacheFamily::VRT;
    case RecordLayout::Transitorio:
        return CacheFamily::Transitorio;
    case RecordLayout::PerfilRMS:
        return CacheFamily::PerfilRMS;
    case RecordLayout::Interrupcion:
        return CacheFamily::Interrupcion;
    case RecordLayout::InrushCurrent:
        return CacheFamily::InrushCurrent;
    case RecordLayout::EventoVelka:
        return CacheFamily::EventoVelka;
    case RecordLayout::None:
    case RecordLayout::Base:
    case RecordLayout::MapaDeBits:
    case RecordLayout::Info:
        break;
    }
    return CacheFamily::None;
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
        LUMARIX_RECORD_KINDS(LUMARIX_KIND_NAME)
#undef LUMARIX_KIND_NAME
    default:
        return {};
    }
}
