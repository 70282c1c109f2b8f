#pragma once
// The "Spreadsheet Filter" dialog: which kinds of the active log window the grid shows.
#include "sheet/core/KindFilter.h"

#include <QDialog>

#include <functional>

class QListWidget;

namespace sheet {

class SpreadFilterDialog : public QDialog {
    Q_OBJECT
public:
    using KindName = std::function<QString(std::uint8_t kind)>;

    explicit SpreadFilterDialog(QWidget* parent = nullptr);

    // Lists the map's kinds by name, alphabetically, ticked as the map says.
    void load(const FilterMap& map, const KindName& name);
    // Writes the ticks back; false, and the map untouched, when nothing is ticked.
    bool store(FilterMap& map) const;

    void LblAllClick();
    void LblNoneClick();
    // OK: refuses an empty choice with a message, else writes `target` and accepts.
    void BtnFilterClick();
    void setTarget(FilterMap* target) { target_ = target; }

    QListWidget* CLBParams = nullptr;

private:
    void checkAll(bool checked);

    FilterMap* target_ = nullptr;
};

} // namespace sheet
