#pragma once
// The window runtime: windows built from templates, components addressed by name, properties by
// index, numbered events, the message loop and message boxes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/text.h"

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class ComponentKind { EditBox, Button, Label, ListView, CommonDlg, WebKit };
enum class ColumnAlign { Left, Right, Center };

struct ColumnTemplate {
    Text header;
    int width = 0;
    ColumnAlign align = ColumnAlign::Left;
};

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
    int left = 0, top = 0;       // stored, but windows are created centred on the screen
    int width = 0, height = 0;   // outer size, frame included
    std::optional<Rgb> background; // the platform's default when empty
    bool resizable = false;
    bool minimizeButton = true;
    bool maximizeButton = false;
    bool escCloses = true;
    std::vector<ControlTemplate> controls; // stacking order: the first lies on top
};

// The event numbers the runtime raises.
enum EventNumber : int {
    kEventCreated = 0, // windows
    kEventClicked = 0, // buttons
    kEventDestroyed = 2,
    kEventMoved = 3,
    kEventSizeChanged = 4,
    kEventLeftButtonDown = -1, // x, y, key state (1 Ctrl, 2 Shift, 4 Alt)
    kEventKeyUp = -10,         // key code, shift state (1 Ctrl, 2 Shift, 4 Alt)
};

struct EventArgs {
    std::array<int, 3> values{};
};
using EventHandler = std::function<void(const EventArgs&)>;

struct EventBinding {
    Text window;
    Text component; // empty: the window itself
    int event = 0;
    EventHandler handler;
};

struct WindowTemplates {
    std::vector<WindowTemplate> windows;
    std::vector<EventBinding> bindings;
};

// A loaded window (component empty) or one of its controls, by name.
struct ComponentRef {
    Text window;
    Text component;
};

// Property indexes common to every component; 8 and up are the kind's own.
enum PropertyIndex : int {
    kPropLeft = 0,
    kPropTop = 1,
    kPropWidth = 2,
    kPropHeight = 3,
    kPropTag = 4,
    kPropVisible = 5,
    kPropDisabled = 6,
    kPropOwn = 8, // window caption, EditBox text, Button/Label caption, webkit address
};

// CommonDlg's own properties.
enum CommonDlgProperty : int {
    kDlgType = 8, // 0 open, 1 save
    kDlgTitle = 9,
    kDlgFileName = 10,
    kDlgFilter = 11, // "description|pattern|description|pattern..."
    kDlgInitialFilter = 12,
    kDlgInitialFolder = 13,
    kDlgDefaultExtension = 14,
};

class PropertyValue {
public:
    PropertyValue() = default;
    PropertyValue(int v) : value_(v) {}
    PropertyValue(bool v) : value_(v) {}
    PropertyValue(Text v) : value_(std::move(v)) {}
    PropertyValue(const char* v) : value_(Text(v)) {}
    int ToInt() const;
    bool ToBool() const;
    Text ToText() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

private:
    std::variant<std::monostate, int, bool, Text> value_;
};

void InstallWindowTemplates(WindowTemplates templates);

// Builds, centres and shows the window, then raises created, moved and size changed. False when
// it is not in the templates or a component could not be created (the window is then not shown).
bool LoadStartWindow(const Text& window);
bool LoadWindow(const Text& window, const Text& parent = {}, bool modal = false);
bool IsWindowLoaded(const Text& window);

// Runs until the program's last loaded window has been destroyed; gives the exit code (0).
int RunMessageLoop();
// Handles what waits in the queue, then returns.
void ProcessPendingEvents();
// Destroys a window or control; posted to the queue unless `atOnce`.
void DestroyComponent(const ComponentRef& component, bool atOnce = false);

// Task-modal, without an owner. Flags: 0 no icon, 16 error, 32 question, 48 warning,
// 64 information. An empty caption is the runtime's default "信息：". Gives the button pressed (1 OK).
int ShowMessageBox(const Text& message, int flags = 0, const Text& caption = {});

int GetScreenWidth();
int GetScreenHeight();

PropertyValue ReadComponentProperty(const ComponentRef& component, int index);
bool WriteComponentProperty(const ComponentRef& component, int index, const PropertyValue& value);

// The window handle: the window system's id for a window, a runtime handle for a control; 0 when
// the component is not loaded.
int GetComponentHandle(const ComponentRef& component);

namespace ListView {
// Appends (position < 0) or inserts an item; its index, or -1.
int InsertItem(const ComponentRef& list, int position = -1, const Text& text = {});
bool SetItemText(const ComponentRef& list, int row, int column, const Text& text);
Text GetItemText(const ComponentRef& list, int row, int column);
int GetItemCount(const ComponentRef& list);
} // namespace ListView

namespace CommonDlg {
// Shows the dialog set up by the component's properties; true when the user confirmed.
bool Show(const ComponentRef& dialog);
} // namespace CommonDlg

// The runtime's start routine: application object, templates, `init`, the start window, the loop.
int ProgramStart(int argc, char** argv, WindowTemplates templates, const Text& startWindow,
                 const std::function<int()>& init);
