/* GetMedida takes the kind first; a caller that names no lead gets Lead::None. */
class CacheManager {
public:
    enum class Lead { None, RecordBefore };
    std::span<const Medida> GetMedida(std::uint8_t tag, Lead lead = Lead::None);
};
