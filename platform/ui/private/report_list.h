#pragma once
// The report-view list control over QTreeWidget: columns with headers, widths and alignments, a
// single selected row shown as a list view without full-row selection shows it.

// Registers the list-view kind in the table of component kinds.
void RegisterListViewKind();
