#pragma once
// One colour dialog, shaped by its page's table: a group of rows, each a caption and its
// colour buttons under Max / Avg / Min, and the Default, OK and Cancel buttons.
#include "prefs/ColorButton.h"
#include "prefs/core/ColorDialogModel.h"

#include <QDialog>

#include <string_view>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace prefs {

// A text of the main window's text table by its name.
using TextLookup = std::function<QString(std::string_view name)>;

class ColorPreferenceDialog : public QDialog {
    Q_OBJECT

public:
    ColorPreferenceDialog(const ColorDialogSpec& spec, const TextLookup& texts, ColorPicker picker,
        QWidget* parent = nullptr);

    // Shows the dialog modally over a log window whose page panel is `panel`. OK stores the
    // colours into `table` and `panel`; Cancel, Esc and the close box store nothing. True
    // after OK.
    bool edit(const ColorPresence& presence, PanelEntrySpan panel, ColorTableSpan table);

    // The steps of edit() without the modal loop, for the views' tests.
    void prepare(
        const ColorPresence& presence, std::span<const std::int32_t, kPanelEntryCount> panel);

    ColorDialogModel& model() { return model_; }
    ColorButton* button(int row, int index) const;
    QLabel* rowLabel(int row) const { return rows_[std::size_t(row)].label; }
    QPushButton* defaultButton() const { return default_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    struct RowWidgets {
        QLabel* label = nullptr;
        std::vector<ColorButton*> buttons;
    };

    void showModel();
    void arrangeRows();

    ColorDialogModel model_;
    QGroupBox* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::vector<RowWidgets> rows_;
    QPushButton* default_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace prefs
