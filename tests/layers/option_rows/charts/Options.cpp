// Rows that begin with a kind, one named by its class and one written as 111.
struct Quantity {
    std::uint8_t kind;
    ChartAxisId axis;
    const char* title;
    int colorSlot;
};

constexpr Quantity kQuantities[] = {
    { Mains1V3s::KindTag, ChartAxisId::Left, "CadenaMains1V3s", 186 },
    { 111, ChartAxisId::Left, "CadenaMains2V3s", 189 },
};
