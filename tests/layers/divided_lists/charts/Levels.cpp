// Rows pairing one kind, named by its class, with a list of plain numbers.
struct LevelRow {
    std::uint8_t resultKind;
    std::initializer_list<std::uint8_t> dividedKinds;
};

const LevelRow rows[] = {
    { PActiva::KindTag, { 7, 8, 9 } },
};
