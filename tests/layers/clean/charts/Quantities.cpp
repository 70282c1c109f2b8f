// Kinds by their classes, and numbers that are no kinds beside them: none is reported.
// A row written { 79, ChartAxisId::Left } in a comment is no row.
namespace field {
inline constexpr std::size_t State = 6, Kind = 44, Variant = 46;
}

constexpr std::int32_t kDeltaWirings[] = { 1, 4, 5, 6, 8 };
constexpr int kWidths[] = { 120, 40, 85 };

struct Quantity {
    std::uint8_t kind;
    ChartAxisId axis;
    const char* title;
    int colorSlot;
};

constexpr Quantity kQuantities[] = {
    { Mains1V3s::KindTag, ChartAxisId::Left, "{ 79, x }", 186 },
};

struct Rule {
    std::initializer_list<std::uint8_t> kinds;
    int option;
};

const Rule kRules[] = {
    { { PActiva::KindTag, PReactiva::KindTag }, 3 },
};

void draw(Chart& chart)
{
    chart.setColumns({ 2500, 7100 }, "{ 1, 2 }");
    for (std::uint8_t kind : { Dip::KindTag, Swell::KindTag })
        mark(chart, kind);
    const std::uint8_t tag = Transitorio::KindTag;
    mark(chart, tag);
    if (context.holdsKind(CosenoPhi::KindTag))
        chart.resize(3);
    switch (FactsOf(tag).en50160) {
    case En50160Role::Dip:
        break;
    default:
        break;
    }
}

// Numbers and named numbers in the places of a function's other parameters; a counter that
// starts at 1.
constexpr int kNeutral = 3;
void extract(const MedidaWindow& records, std::uint8_t tag)
{
    ExtraerCanal(records, Medida::KindTag, kNeutral, 0.5, 1.5);
    for (int channel = 1; channel < 4; ++channel)
        ExtraerCanal(records, tag, channel, 2, 3);
}

// Numbers put together where no kind is taken, and kinds chosen by class; a list of named
// colours beside a table whose second member is a kind.
struct Pair {
    ChartAxisId axis;
    std::uint8_t kind;
};
constexpr std::int32_t kDipColor = 0x008000;
constexpr std::int32_t kSwellColor = 0x0000FF;
constexpr std::int32_t kEventColors[2] = { kDipColor, kSwellColor };
enum : int { FirstColumn = 2, SecondColumn };
constexpr std::size_t kScreenKind = 1;

int columns(const BuilderContext& context, bool wide, bool leading)
{
    const int width = 2 * kNeutral + 1;
    const int count = wide ? 3 : SecondColumn;
    context.holdsKind(leading ? Dip::KindTag : Swell::KindTag);
    const std::uint8_t chosenKind = leading ? Dip::KindTag : Swell::KindTag;
    return width + count + (FirstColumn) + chosenKind + int(kScreenKind);
}
