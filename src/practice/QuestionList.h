#pragma once
// The question list of one practice or exam run: entries of the form k{id}[answer]【state】《table》 in a
// hidden grid, question numbers in a visible grid, 20 to a row. Shared by the practice and exam windows.

#include <QColor>
#include <functional>
#include <optional>
#include <QString>
#include <QStyledItemDelegate>

class TStringGrid;
class TResultTable;

inline constexpr int kListColumns = 20;

// States of an entry.
inline constexpr int kStateUnanswered = -1;
inline constexpr int kStateWrong = 0;
inline constexpr int kStateRight = 1;
inline constexpr int kStateRightExam4 = 2;

// A fresh entry for question number k.
QString MakeEntry(int k, const QString& id, const QString& table);

// The parts of an entry, taken apart as the list readers do.
struct TListEntry
{
    int index = 0;
    QString id;
    QString answer;
    QString state;
    QString table;
};
TListEntry ParseEntry(const QString& entry);

// Grid cell of question number k (from 1).
inline int ListRow(int k)
{
    return (k - 1) / kListColumns;
}
inline int ListColumn(int k)
{
    return (k - 1) % kListColumns;
}

// Rows needed for n entries, at least one.
inline int ListRows(int n)
{
    return qMax(1, (n + kListColumns - 1) / kListColumns);
}

// Empties both grids and fills them from a result of id and TableName rows. Returns the entries written.
// The grids change in one step, so nothing can see a half-built list.
int FillQuestionGrids(TStringGrid& show, TStringGrid& hide, TResultTable& rows);

// Selects question k (from 1) in both grids without raising their select-cell handlers, and scrolls the
// visible grid so that the cell stays in view. The caller reads and shows the entry.
void SelectListCell(TStringGrid& show, TStringGrid& hide, int k);

// Wires the two grids as a list: a cell chosen in the visible grid selects the same cell of the hidden grid,
// and every new hidden-grid cell goes to onHideSelected(column, row), entered through the handler guard.
void ConnectListSelection(TStringGrid& show, TStringGrid& hide, QObject* context,
                          std::function<void(int col, int row)> onHideSelected);

// The fill colour an entry asks for: green when answered rightly, red when wrongly, none otherwise.
std::optional<QColor> EntryColour(const QString& entry);

// The text colour, black or white, that reads best on a filled cell.
QColor CellTextColour(const QColor& fill);

// Paints the visible grid's cells: the colour of the matching hidden entry, the number and answer centred on
// two lines.
class TQuestionCellDelegate : public QStyledItemDelegate
{
public:
    TQuestionCellDelegate(TStringGrid& hide, QObject* parent) : QStyledItemDelegate(parent), FHide(hide) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TStringGrid& FHide;
};
