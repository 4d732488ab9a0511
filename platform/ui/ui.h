#pragma once
// The window runtime: windows built from templates, components addressed by name, properties by
// index, numbered events, the message loop and message boxes.

#include "platform/core/text.h"
#include "platform/ui/common_dlg.h"
#include "platform/ui/component_properties.h"
#include "platform/ui/component_ref.h"
#include "platform/ui/events.h"
#include "platform/ui/list_view.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/properties.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_templates.h"

void InstallWindowTemplates(WindowTemplates templates);

// Builds, centres and shows the window, then raises created, moved and size changed. False when
// it is not in the templates or a component could not be created (the window is then not shown).
bool LoadStartWindow(const Text& window);
bool LoadWindow(const Text& window, const Text& parent = {}, bool modal = false);
bool IsWindowLoaded(const Text& window);

// Destroys a window or control; posted to the queue unless `atOnce`.
void DestroyComponent(const ComponentRef& component, bool atOnce = false);
