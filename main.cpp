// Loxtra: wires the program's handlers into the runtime and starts it.

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "export/export_command.h"
#include "platform/start/application.h"
#include "platform/ui/ui.h"
#include "search/place_service.h"
#include "search/search_places.h"

int main(int argc, char** argv) {
    // Before any thread or browser process exists.
    KeepPlaceServiceKey();
    ExternalHandlers handlers;
    handlers.searchPlaces = SearchPlaces;
    handlers.keywordKeyUp = OnKeywordKeyUp;
    handlers.exportClicked = OnExportClicked;
    return ProgramStart(argc, argv, BuildWindowTemplates(handlers), kMainWindow, InitGlobals);
}
