/*
 * Applies optional template colours by changing a copy of the widget's palette and setting it
 * back.
 */
#include "platform/ui/private/colours.h"

#include <QPalette>

namespace ui_detail {

void SetColours(QWidget* widget, const std::optional<Rgb>& background,
                const std::optional<Rgb>& foreground) {
    QPalette palette = widget->palette();
    if (background) {
        palette.setColor(QPalette::Window, QColor(background->r, background->g, background->b));
        // Edit boxes and lists paint their background from Base, plain widgets from Window.
        palette.setColor(QPalette::Base, QColor(background->r, background->g, background->b));
        // Without it a child widget lets its parent's background show through.
        widget->setAutoFillBackground(true);
    }
    if (foreground) {
        palette.setColor(QPalette::WindowText, QColor(foreground->r, foreground->g, foreground->b));
        palette.setColor(QPalette::Text, QColor(foreground->r, foreground->g, foreground->b));
    }
    widget->setPalette(palette);
}

} // namespace ui_detail
