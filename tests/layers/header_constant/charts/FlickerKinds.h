// Names bound to numbers in a header: a macro, an enumerator and a constant.
#define SHORT_TERM_FLICKER 0x4B
enum : unsigned char { LongTermFlicker = 'L' };
inline constexpr auto kInstantFlicker = std::uint8_t { 063 };
