#pragma once
// Windows and their controls as data: what the runtime builds a window from.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/column_template.h"
#include "platform/ui/events.h"

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class ComponentKind { EditBox, Button, Label, ListView, CommonDlg, WebKit };

struct ControlTemplate {
    Text name;
    ComponentKind kind = ComponentKind::Label;
    int left = 0, top = 0, width = 0, height = 0; // relative to the window's client area
    bool visible = true;
    bool tabStop = true;
    Text text; // caption or initial text
    std::optional<Rgb> background, foreground;
    std::vector<ColumnTemplate> columns; // ListView report columns
};

struct WindowTemplate {
    Text name;
    Text caption;
    int left = 0, top = 0;         // stored, but windows are created centred on the screen
    int width = 0, height = 0;     // outer size, frame included
    std::optional<Rgb> background; // the platform's default when empty
    bool resizable = false;
    bool minimizeButton = true;
    bool maximizeButton = false;
    bool escCloses = true;
    std::vector<ControlTemplate> controls; // stacking order: the first lies on top
};

struct WindowTemplates {
    std::vector<WindowTemplate> windows;
    std::vector<EventBinding> bindings;
};
