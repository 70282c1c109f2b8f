#include "charts/Regrouping.h"

// A kind's number under a name of its own, handed first to one function and fifth, lines
// further on, to another.
void addCosPhiScale(const BuilderContext& context, double start, double end)
{
    constexpr std::uint8_t kCosPhi = 51;
    StairColumns scale = AgruparNivel(LevelRoutine::CosenoPhi,
        context.cache->GetMedida(kCosPhi, CacheManager::Lead::RecordBefore), start, end, kCosPhi, 0,
        context.config->interval);
}
