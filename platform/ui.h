#pragma once
// The window runtime: windows built from templates, components addressed by name, properties by
// index, numbered events, the message loop and message boxes.

#include "platform/component_ref.h"
#include "platform/core/text.h"
#include "platform/events.h"
#include "platform/properties.h"
#include "platform/window_templates.h"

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

