#include "ScoreGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

QVariant TScoreGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRecords.size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(FChecked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return cell(index.column(), index.row() + 1);
    return {};
}

bool TScoreGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0 || index.row() >= int(FRecords.size()))
        return false;
    setChecked(index.row() + 1, value.value<Qt::CheckState>() == Qt::Checked);
    if (onCheckBoxChange)
        onCheckBoxChange(index.row() + 1);
    return true;
}

Qt::ItemFlags TScoreGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TScoreGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return ScoreGridHeadings().at(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void TScoreGridModel::setRecords(std::vector<TScoreRecord> records)
{
    beginResetModel();
    FRecords = std::move(records);
    FChecked.assign(FRecords.size(), 0);
    FHeadingChecked = false;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

QString TScoreGridModel::cell(int col, int row) const
{
    if (row == 0)
        return ScoreGridHeadings().value(col);
    if (row < 1 || row > int(FRecords.size()))
        return {};
    const TScoreRecord& r = FRecords[size_t(row - 1)];
    switch (col) {
    case 1:
        return r.id;
    case 2:
        return r.title;
    case 3:
        return r.score;
    case 4:
        return r.rightCount;
    case 5:
        return r.wrongCount;
    case 6:
        return r.rightPercent;
    case 7:
        return r.createTime;
    default:
        return {};
    }
}

bool TScoreGridModel::isChecked(int row) const
{
    if (row == 0)
        return FHeadingChecked;
    return row >= 1 && row <= int(FRecords.size()) && FChecked[size_t(row - 1)];
}

void TScoreGridModel::setChecked(int row, bool checked)
{
    if (row == 0) {
        if (FRecords.empty())
            return;
        FHeadingChecked = checked;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        return;
    }
    if (row < 1 || row > int(FRecords.size()))
        return;
    FChecked[size_t(row - 1)] = checked;
    const QModelIndex at = index(row - 1, 0);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

void TScoreGridModel::setAllRecordsChecked(bool checked)
{
    FChecked.assign(FRecords.size(), checked ? 1 : 0);
    emitCheckColumnChanged();
}

bool TScoreGridModel::invertRecords()
{
    bool anyTicked = false;
    for (char& c : FChecked) {
        anyTicked = anyTicked || c;
        c = !c;
    }
    emitCheckColumnChanged();
    return anyTicked;
}

void TScoreGridModel::emitCheckColumnChanged()
{
    if (!FRecords.empty())
        emit dataChanged(index(0, 0), index(int(FRecords.size()) - 1, 0), {Qt::CheckStateRole});
}

TCheckHeader::TCheckHeader(TScoreGridModel* model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FModel(model)
{
    setSectionsClickable(false); // only the heading box reacts; sorting or column selection would not fit the list
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { viewport()->update(); });
}

void TCheckHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0 || !FModel->headingHasCheckBox())
        return;
    QStyleOptionButton box;
    box.initFrom(this);
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, this);
    box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (FModel->isChecked(0) ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
}

void TCheckHeader::mousePressEvent(QMouseEvent* event)
{
    if (logicalIndexAt(event->position().toPoint()) == 0 && FModel->headingHasCheckBox()) {
        FModel->setChecked(0, !FModel->isChecked(0));
        if (FModel->onCheckBoxChange)
            FModel->onCheckBoxChange(0);
        return;
    }
    QHeaderView::mousePressEvent(event);
}
