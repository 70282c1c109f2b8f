/*
 * Serves the few rows on screen to the table views as text and colour. setRows replaces them all
 * on each fill, and the views ask back through data, which relies on cell for the text and on
 * isBlue for the colour. The row count is the visible count, not the number of rows stored, so
 * places without a row show as empty cells.
 */
#include "sheet/SheetWindowModel.h"

#include <QBrush>
#include <QColor>

namespace sheet {

int SheetWindowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : visible_;
}

int SheetWindowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ShownColumns;
}

QString SheetWindowModel::cell(int row, int column) const
{
    // Checked against the stored rows, since visible_ may be larger. Columns go up to
    // StoredColumns here, while the views see ShownColumns.
    if (row < 0 || std::size_t(row) >= rows_.size() || column < 0 || column >= StoredColumns)
        return {};
    return QString::fromStdString(rows_[std::size_t(row)][std::size_t(column)]);
}

bool SheetWindowModel::isBlue(int row, int column) const
{
    const QString text = cell(row, column);
    // The caption cell "Transient" itself keeps the plain colour; its number cells are longer.
    if (!blue_.transient.isEmpty() && text.contains(blue_.transient) &&
        text.size() > blue_.transient.size())
        return true;
    // The other captions colour only the cells to the right of the caption, not the caption or the
    // time.
    if (column <= CaptionColumn)
        return false;
    const QString caption = cell(row, CaptionColumn);
    return !caption.isEmpty() &&
        (caption == blue_.dip || caption == blue_.swell || caption == blue_.rapidVoltageChange);
}

QVariant SheetWindowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::ForegroundRole && isBlue(index.row(), index.column()))
        return QBrush(QColor(0, 0, 255));
    return {};
}

QVariant SheetWindowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return {};
    return section < header_.size() ? header_[section] : QString();
}

void SheetWindowModel::setRows(std::vector<SheetRow> rows, int visibleRows)
{
    // A reset makes the views drop their current cell. With an unchanged row count only
    // dataChanged is sent, so the selection survives scrolling.
    if (visibleRows != visible_) {
        beginResetModel();
        rows_ = std::move(rows);
        visible_ = visibleRows;
        endResetModel();
        return;
    }
    rows_ = std::move(rows);
    // With no visible rows index(0, 0) would be invalid, so nothing is announced.
    if (visible_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(visible_ - 1, ShownColumns - 1));
}

void SheetWindowModel::setHeader(QStringList header)
{
    header_ = std::move(header);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ShownColumns - 1);
}

} // namespace sheet
