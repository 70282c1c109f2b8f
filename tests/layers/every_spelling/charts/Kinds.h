// What the planted files hand a kind to: a function taking one first and one taking one second.
bool holdsKind(std::uint8_t kind);
StairColumns ExtraerCanal(const MedidaWindow& records, std::uint8_t tag, int channel);
