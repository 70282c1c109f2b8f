/*
 * Binds the number 55 to a name in this source file alone.
 */
namespace {

constexpr std::uint8_t kWaveformKind = 55;

} // namespace
