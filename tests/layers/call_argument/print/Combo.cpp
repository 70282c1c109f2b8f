// Fills a combo box with histogram kinds 52, 65 and 72, and Espectro::KindTag as the phase kind.
void fillCombo(QComboBox* combo, std::initializer_list<int> histogramKinds, int phaseKind);

void show(QComboBox* combo)
{
    fillCombo(combo, { 52, 65, 72 }, Espectro::KindTag);
}
