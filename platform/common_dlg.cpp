/*
 * Answers false for every component, without looking at it.
 */
#include "platform/runtime.h"

namespace CommonDlg {

bool Show(const ComponentRef&) { return false; }

} // namespace CommonDlg
