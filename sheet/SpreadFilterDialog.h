#pragma once
// The "Spreadsheet Filter" dialog: which kinds of the active log window the grid shows, the two
// rows of some kinds apart.
#include "sheet/core/KindFilter.h"

#include <QDialog>

#include <functional>

class QListWidget;

namespace sheet {

class SpreadFilterDialog : public QDialog {
    Q_OBJECT
public:
    using EntryName = std::function<QString(FilterEntry entry)>;

    explicit SpreadFilterDialog(QWidget* parent = nullptr);

    // Lists the map's entries by name, alphabetically, ticked as the map says.
    void load(const FilterMap& map, const EntryName& name);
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
