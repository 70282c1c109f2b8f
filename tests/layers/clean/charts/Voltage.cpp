// A helper of this file that takes a kind first.
struct Build {
    void series(std::uint8_t tag, int colorBase);
};
