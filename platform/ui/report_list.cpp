/*
 * Builds a flat list with a header out of QTreeWidget from column templates, and registers it as
 * the ListView kind. The registered entry holds a create function that passes only the template's
 * columns on to the builder. The list selects whole rows, while its delegate narrows the painted
 * selection to the first cell, so what is selected and what looks selected differ.
 */
#include "platform/ui/private/report_list.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/core/qt_text.h"
#include "platform/ui/component_kinds.h"

namespace {

// Without full-row selection the chosen row shows selected, and focused, on its first cell only;
// the other cells of the row are drawn as unselected ones.
class FirstCellSelection : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0) {
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            return;
        }
        // The current cell may be in another column of the row, so rows are compared and the focus
        // mark is moved to column 0.
        auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
        if (view && view->hasFocus() && view->currentIndex().row() == index.row())
            option->state |= QStyle::State_HasFocus;
    }
};

QTreeWidget* CreateReportList(QWidget* parent, const std::vector<ColumnTemplate>& columns) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // setItemDelegate takes no ownership; the list as parent is what deletes the delegate.
    list->setItemDelegate(new FirstCellSelection(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    auto* header = new QTreeWidgetItem;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        int c = static_cast<int>(i);
        header->setText(c, ToQString(column.header));
        // An alignment other than Right or Center falls back to left.
        Qt::Alignment align = column.align == ColumnAlign::Right    ? Qt::AlignRight
                              : column.align == ColumnAlign::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        header->setTextAlignment(c, align | Qt::AlignVCenter);
    }
    list->setHeaderItem(header);
    // A stretched last section would fill the remaining width and override the width its template
    // gives.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), columns[i].width);
    return list;
}

} // namespace

void RegisterListViewKind() {
    ComponentKindEntry entry;
    entry.create = [](QWidget* parent, const Text&, const ControlTemplate& t) {
        return CreateReportList(parent, t.columns);
    };
    RegisterComponentKind(ComponentKind::ListView, std::move(entry));
}
