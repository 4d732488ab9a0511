#pragma once
// The save/open file dialog behind a CommonDlg component.

#include "platform/ui/component_ref.h"

namespace CommonDlg {
// Shows the dialog set up by the component's properties; true when the user confirmed.
bool Show(const ComponentRef& dialog);
} // namespace CommonDlg

// Registers the dialog's kind in the table of component kinds: a component with no window of its
// own until it is shown, which keeps the properties it is given.
void RegisterCommonDlgKind();
