#include "app/private/windows.h"

#include "app/names.h"
#include "app/private/engine_library.h"
#include "app/private/map_page.h"
#include "app/window_finder.h"
#include "platform/files/program_directory.h"
#include "platform/files/save_bytes.h"
#include "platform/ui/ui.h"

namespace {

int Read(const char* window, int index) {
    return ReadComponentProperty({window, {}}, index).ToInt();
}

// MapWindow's left edge against MainWindow's right edge, tops level: two moves, left first.
void DockMapWindow() {
    double right =
        static_cast<double>(Read(kMainWindow, kPropLeft)) + Read(kMainWindow, kPropWidth);
    WriteComponentProperty({kMapWindow, {}}, kPropLeft, TruncateToInteger(right));
    WriteComponentProperty({kMapWindow, {}}, kPropTop, Read(kMainWindow, kPropTop));
}

} // namespace

void OnMainWindowCreated() {
    // A failed write is ignored: the kit then uses whatever engine file is there.
    SaveBytesToFile(ConcatTexts(GetProgramDirectory(), kEngineFileName), EngineLibrary);
    LoadWindow(kMapWindow, {}, false);

    // Without a map window (no engine file) MainWindow is centred alone.
    int mapWidth = IsWindowLoaded(kMapWindow) ? Read(kMapWindow, kPropWidth) : 0;
    double a = GetScreenWidth() / 2.0;
    double b = (static_cast<double>(Read(kMainWindow, kPropWidth)) + mapWidth) / 2.0;
    WriteComponentProperty({kMainWindow, {}}, kPropLeft, TruncateToInteger(a - b));
}

void OnMapWindowCreated() {
    DockMapWindow();
    WriteComponentProperty({kMapWindow, kBrowser}, kPropOwn, MapPage());
}

void OnMainWindowMoved() {
    if (IsWindowLoaded(kMapWindow))
        DockMapWindow();
}

void OnMainWindowDestroyed() {
    // The finder only tells whether a map window is open; the one closed is always our own, never
    // another program's window that happens to carry the caption.
    if (FindTopWindow("地图") != 0 && IsWindowLoaded(kMapWindow))
        DestroyComponent({kMapWindow, {}});
}
