#pragma once
// The ui's loaded windows and their controls, shared by the ui's sources alone.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/core/qt_text.h"
#include "platform/ui/component_ref.h"
#include "platform/ui/events.h"
#include "platform/ui/private/colours.h"
#include "platform/ui/window_templates.h"
#include "platform/x11/frame_placement.h"

namespace ui_detail {

class LoadedWindow;

struct LoadedControl {
    Text name;
    ComponentKind kind;
    QPointer<QObject> object;
};

struct RuntimeState {
    std::vector<WindowTemplate> templates;      // the windows that can be loaded
    std::vector<QPointer<LoadedWindow>> loaded; // loading order
    QObject* escFilter = nullptr;
    int uiThread = 0;
};

RuntimeState& State();

class LoadedWindow : public QWidget {
  public:
    explicit LoadedWindow(const WindowTemplate& t)
        : name(t.name), escCloses(t.escCloses), placement(this, !t.resizable, [this] {
              // The window system moved it: the user, the window manager, another client.
              if (eventsStarted_ && !destroying_)
                  runtime::RaiseEvent(name, {}, kEventMoved);
          }) {
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
        if (t.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (t.maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowTitle(ToQString(t.caption));
        SetColours(this, t.background, std::nullopt);
    }

    // Moves the frame's top-left corner and reports the move before returning.
    void MoveFrameTo(QPoint position) {
        placement.MoveTo(position);
        runtime::RaiseEvent(name, {}, kEventMoved);
    }

    void StartEvents() { eventsStarted_ = true; }

    Text name;
    bool escCloses;
    // Sizes and positions are outer ones, the frame included.
    FramePlacement placement;
    std::vector<LoadedControl> controls;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool eventsStarted_ = false;
    bool destroying_ = false;
    friend void DestroyLoadedWindow(LoadedWindow*);
};

// Whether RunMessageLoop is running: only then does the last window's end stop it. An exit
// outside it would make every later local event loop (message boxes, waits) return at once.
bool& InMessageLoop();
void DestroyLoadedWindow(LoadedWindow* window);
LoadedWindow* FindLoaded(const Text& name);
const WindowTemplate* FindTemplate(const Text& name);
const LoadedControl* FindControl(const ComponentRef& ref);

} // namespace ui_detail
