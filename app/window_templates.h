#pragma once
// The program's windows, their controls and which handler serves which event.

#include <functional>

#include "platform/ui/ui.h"

// Handlers that live in the folders above app/ (search, export); main() hands them in. An empty
// one leaves its event unbound.
struct ExternalHandlers {
    std::function<void()> searchPlaces;
    std::function<void(int keyCode, int shiftState)> keywordKeyUp;
    std::function<void()> exportClicked;
};

WindowTemplates BuildWindowTemplates(const ExternalHandlers& handlers = {});
