/* Declares the extraction of one channel's StairColumns from a record window, given a tag and a
   start and end. */
StairColumns ExtraerCanal(const MedidaWindow& records, std::uint8_t tag, int channel, double start,
    double end);
