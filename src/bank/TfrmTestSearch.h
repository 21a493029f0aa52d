#pragma once
// The search window: every question of a chosen bank whose text, and optionally whose options, contain a
// keyword, listed in a grid; a double-click opens the question in the view window.

#include "SearchEditWindows.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TfrmTestView;

// The result grid's rows; row 0 of the grid is its fixed header, shown as the view's header.
class TSearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    using Row = std::array<QString, kColumns>;
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FRows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clearRows();
    void appendRows(std::vector<Row>&& rows);
    const QString& cell(int col, int row) const; // row 0: the header

private:
    std::vector<Row> FRows;
};

class TfrmTestSearch : public TMaintenanceWindow
{
    Q_OBJECT
public:
    explicit TfrmTestSearch(QWidget* owner);

    void FormShow() override;
    void btnSearchClick();
    // Opens the selected row (from 1) in the view window; the header row (0) does nothing.
    void sgDblClick();

    // The grid as rows from 0 (the header) to the number of results.
    int sgRowCount() const;
    const QString& sgCells(int col, int row) const;
    int sgSelectedRow() const;
    void sgSelectRow(int row);
    TfrmTestView* frmTestView() const { return FView; }

private:
    TfrmTestView& view();

    QButtonGroup* srdgrpCar;
    QLabel* lblCount;
    QCheckBox* chkQuestion;
    QCheckBox* chkOption[4];
    QLineEdit* edtKeyword;
    QPushButton* btnSearch;
    QTableView* sg;
    TSearchResultModel* FModel;
    TfrmTestView* FView = nullptr;
    unsigned FSearchSerial = 0; // a newer search stops the loading of an older one
};
