#pragma once
// The background and text colours the templates give a window or control.

#include <QWidget>
#include <optional>

#include "platform/ui/window_templates.h"

namespace ui_detail {

// Leaves the platform's default where a colour is not given.
void SetColours(QWidget* widget, const std::optional<Rgb>& background,
                const std::optional<Rgb>& foreground);

} // namespace ui_detail
