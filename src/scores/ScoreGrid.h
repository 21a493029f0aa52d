#pragma once
// The score list's grid: a model over one array of records with a check box per row and one in the heading
// cell of column 0. Rows are counted as the grid shows them: row 0 is the heading row, records from row 1.

#include "ScoreRecords.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <vector>

class TScoreGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 8;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FRecords.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces the list; every check box starts unticked.
    void setRecords(std::vector<TScoreRecord> records);
    const std::vector<TScoreRecord>& records() const { return FRecords; }

    // Grid addressing: rows including the heading row, and the text of a cell (column 0 is always empty).
    int gridRowCount() const { return int(FRecords.size()) + 1; }
    QString cell(int col, int row) const;
    // The heading cell carries a check box only while records are listed.
    bool headingHasCheckBox() const { return !FRecords.empty(); }
    bool isChecked(int row) const;
    // Sets one check box without further effect (row 0 is the heading box).
    void setChecked(int row, bool checked);
    // Every record row's box at once (the heading box is left alone).
    void setAllRecordsChecked(bool checked);
    // Flips every record row's box; returns whether any was ticked before.
    bool invertRecords();
    // The user changed a check box: the heading box carries its state to every record row.
    std::function<void(int row)> onCheckBoxChange;

private:
    void emitCheckColumnChanged();

    std::vector<TScoreRecord> FRecords;
    std::vector<char> FChecked; // per record
    bool FHeadingChecked = false;
};

// A heading that paints the heading check box into section 0 and lets a click change it.
class TCheckHeader : public QHeaderView
{
    Q_OBJECT
public:
    TCheckHeader(TScoreGridModel* model, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TScoreGridModel* FModel;
};
