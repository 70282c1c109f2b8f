#pragma once
// The grid's model: only the rows on screen, refilled by every fill of the page.
#include "sheet/core/SheetRow.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace sheet {

class SheetWindowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows a fill wrote; the first `visibleRows` are shown.
    void setRows(std::vector<SheetRow> rows, int visibleRows);
    void setHeader(QStringList header);
    // Captions that mark the rows drawn in blue.
    struct BlueCaptions {
        QString transient, dip, swell, rapidVoltageChange;
    };
    void setBlueCaptions(BlueCaptions captions) { blue_ = std::move(captions); }

    QString cell(int row, int column) const;
    bool isBlue(int row, int column) const;

private:
    std::vector<SheetRow> rows_;
    int visible_ = 0;
    QStringList header_;
    BlueCaptions blue_;
};

} // namespace sheet
