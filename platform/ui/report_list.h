#pragma once
// The report-view list control over QTreeWidget: columns with headers, widths and alignments, a
// single selected row shown as a list view without full-row selection shows it.

#include <QTreeWidget>
#include <vector>

#include "platform/ui/column_template.h"

QTreeWidget* CreateReportList(QWidget* parent, const std::vector<ColumnTemplate>& columns);
