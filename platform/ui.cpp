/*
 * Turns window templates into live Qt windows and routes their events and property accesses by
 * name. State() holds what the functions share: the templates with their event bindings, the
 * loaded windows and the control handles. LoadWindow builds a window from its template, lists it,
 * shows it and then raises its first events; RaiseEvent finds the handlers in the bindings.
 * Property access resolves a ComponentRef to a QObject and branches on whether that is a window, a
 * dialog object or a widget. Attach needs an existing QApplication, and Detach must run before it
 * goes.
 */
#include "platform/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/qt_text.h"
#include "platform/frame_placement.h"
#include "platform/pressed_keys.h"
#include "platform/report_list.h"
#include "platform/runtime.h"
#include "platform/component_kinds.h"

namespace {

// Marks a control made by a registered kind with that kind.
constexpr char kKindProperty[] = "loxtraKind";

class LoadedWindow;

// The window owns the object as its parent. When a control is destroyed the pointer turns null but
// the entry stays, and FindControl passes over it.
struct LoadedControl {
    Text name;
    ComponentKind kind;
    QPointer<QObject> object;
};

struct RuntimeState {
    WindowTemplates templates;
    std::vector<QPointer<LoadedWindow>> loaded; // loading order
    // Child controls only; a top-level window is known by its native window id instead.
    std::map<int, QPointer<QWidget>> controlHandles;
    // Counts up and is not reset, even by Detach, so the number of a destroyed control is not
    // handed to a later one.
    int nextControlHandle = runtime::kControlHandleBase + 1;
    QObject* escFilter = nullptr;
    int uiThread = 0;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// Virtual-key codes of the keys a handler may ask for.
int VirtualKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    // Qt numbers the function keys consecutively, as the virtual-key codes do from 0x70: F5 gives
    // 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return qtKey & 0xFFFF;
    }
}

// A colour that is not given leaves the widget's palette entry as it was. Each colour is set for
// two roles because widgets differ in what they paint with: labels and plain windows use Window
// and WindowText, edit boxes and lists use Base and Text. Without the auto-fill a child such as a
// label would not paint its background.
void SetColours(QWidget* widget, const std::optional<Rgb>& background,
                const std::optional<Rgb>& foreground) {
    QPalette palette = widget->palette();
    if (background) {
        palette.setColor(QPalette::Window, QColor(background->r, background->g, background->b));
        palette.setColor(QPalette::Base, QColor(background->r, background->g, background->b));
        widget->setAutoFillBackground(true);
    }
    if (foreground) {
        palette.setColor(QPalette::WindowText, QColor(foreground->r, foreground->g, foreground->b));
        palette.setColor(QPalette::Text, QColor(foreground->r, foreground->g, foreground->b));
    }
    widget->setPalette(palette);
}

// An edit box that reports key releases to the handlers bound to its window and name. pressed_ is
// told of each press, decides at each release whether the event is raised, and is cleared when the
// focus leaves.
class EditBox : public QLineEdit {
  public:
    EditBox(QWidget* parent, Text window, Text name)
        : QLineEdit(parent), window_(std::move(window)), name_(std::move(name)) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        pressed_.Pressed(*event);
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        QLineEdit::keyReleaseEvent(event);
        // Raised after QLineEdit has finished with the key. Releasing A while Ctrl is held passes
        // 65, 1 and 0.
        if (pressed_.Released(*event))
            runtime::RaiseEvent(
                window_, name_, kEventKeyUp,
                {{VirtualKeyCode(event->key()), runtime::ModifierState(event->modifiers()), 0}});
    }
    void focusOutEvent(QFocusEvent* event) override {
        pressed_.Clear();
        QLineEdit::focusOutEvent(event);
    }

  private:
    Text window_, name_;
    PressedKeys pressed_;
};

// A top-level window made from a template. It keeps its own name because events are bound by name,
// not by object, and it stays in State().loaded from LoadWindow until DestroyLoadedWindow takes it
// out.
class LoadedWindow : public QWidget {
  public:
    explicit LoadedWindow(const WindowTemplate& t)
        : name(t.name), escCloses(t.escCloses), placement(this, !t.resizable, [this] {
              // The window system moved it: the user, the window manager, another client.
              if (eventsStarted_ && !destroying_)
                  runtime::RaiseEvent(name, {}, kEventMoved);
          }) {
        // CustomizeWindowHint switches off Qt's default decorations, so the minimize and maximize
        // buttons appear only where the template asks for them.
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
        if (t.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (t.maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        // Closing must not delete the window: DestroyLoadedWindow does that, after the destroyed
        // event and through the event queue.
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
    // False until LoadWindow has shown the window, so that moves during its placement raise no
    // event.
    bool eventsStarted_ = false;
    // Set once, at the start of destruction. It stops a second destruction and silences moves that
    // the window system still reports.
    bool destroying_ = false;
    friend void DestroyLoadedWindow(LoadedWindow*);
};

// Whether RunMessageLoop is running: only then does the last window's end stop it. An exit
// outside it would make every later local event loop (message boxes, waits) return at once.
bool& InMessageLoop() {
    static bool running = false;
    return running;
}

// The close button, Esc and DestroyComponent all end here. The flag is set before the event
// because the handler may ask for the same window's destruction again. The window is still listed
// while the handler runs, so its controls can still be read; after that its name is free for a new
// window. Deletion waits for the event loop, since the call may come from inside one of the
// window's own events.
void DestroyLoadedWindow(LoadedWindow* window) {
    if (window->destroying_)
        return;
    window->destroying_ = true;
    runtime::RaiseEvent(window->name, {}, kEventDestroyed);
    auto& loaded = State().loaded;
    std::erase_if(loaded, [window](const QPointer<LoadedWindow>& w) { return w == window || !w; });
    window->hide();
    window->deleteLater();
    // Tested after the handler has run: if that loaded another window, the list is not empty and
    // the loop goes on.
    if (loaded.empty() && InMessageLoop())
        QCoreApplication::exit(0);
}

// A close request cannot be refused; handlers learn of it through the destroyed event, when it is
// already decided.
void LoadedWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    DestroyLoadedWindow(this);
}

// Esc closes the loaded window that receives it, whichever of its controls has the focus (the
// browser's page included, which would otherwise take the key).
class EscapeFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Installed on qApp, so it sees the events of the application's other objects too; the widget
    // test has to come before the cast to QWidget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc with a modifier, such as Shift+Esc, goes on to the focused control.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        // window() gives the top-level widget. For a message box that is the box itself, so the
        // cast fails and the box handles Esc as usual.
        auto* window = dynamic_cast<LoadedWindow*>(static_cast<QWidget*>(watched)->window());
        if (!window || !window->escCloses)
            return false;
        // The watched widget survives this call because deletion is deferred; returning true keeps
        // the key from reaching it.
        window->close();
        return true;
    }
};

// A name occurs at most once among the loaded windows, since LoadWindow brings an existing one
// forward instead of building a second.
LoadedWindow* FindLoaded(const Text& name) {
    for (auto& w : State().loaded)
        if (w && w->name == name)
            return w.data();
    return nullptr;
}

// The pointer leads into the shared table and holds only until InstallWindowTemplates replaces it.
const WindowTemplate* FindTemplate(const Text& name) {
    for (const auto& t : State().templates.windows)
        if (t.name == name)
            return &t;
    return nullptr;
}

const LoadedControl* FindControl(const ComponentRef& ref) {
    LoadedWindow* window = FindLoaded(ref.window);
    if (!window)
        return nullptr;
    for (const auto& c : window->controls)
        if (c.name == ref.component && c.object)
            return &c;
    return nullptr;
}

// Makes one control as a child of the window, which thereby owns it. The widget kinds leave the
// switch to receive their common settings below; a null result makes BuildWindow give up the whole
// window.
QObject* BuildControl(LoadedWindow* window, const ControlTemplate& t) {
    QWidget* widget = nullptr;
    switch (t.kind) {
    case ComponentKind::EditBox: {
        auto* edit = new EditBox(window, window->name, t.name);
        edit->setText(ToQString(t.text));
        widget = edit;
        break;
    }
    case ComponentKind::Button: {
        auto* button = new QPushButton(ToQString(t.text), window);
        button->setAutoDefault(false);
        // The lambda outlives this call, so it takes copies of the names. The button as context
        // object ends the connection when it is destroyed.
        Text windowName = window->name, name = t.name;
        QObject::connect(button, &QPushButton::clicked, button, [windowName, name] {
            runtime::RaiseEvent(windowName, name, kEventClicked);
        });
        widget = button;
        break;
    }
    case ComponentKind::Label: {
        auto* label = new QLabel(ToQString(t.text), window);
        label->setFrameShape(QFrame::NoFrame);
        // A static text takes no presses: they go on to whatever lies beneath it (the map under
        // the marker).
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = label;
        break;
    }
    case ComponentKind::ListView:
        widget = CreateReportList(window, t.columns);
        break;
    default: {
        // A kind the runtime does not make itself: the one that registered it does, or nobody.
        const ComponentKindEntry* entry = FindComponentKind(t.kind);
        if (!entry || !entry->create)
            return nullptr;
        widget = entry->create(window, window->name, t);
        if (!widget)
            return nullptr;
        // RegisteredKindOf reads this mark later, to send accesses to the control's own properties
        // to the functions of its kind.
        widget->setProperty(kKindProperty, static_cast<int>(t.kind));
        break;
    }
    case ComponentKind::CommonDlg:
        // No window of its own until it is shown.
        return new CommonDlgComponent(window);
    }
    widget->setObjectName(ToQString(t.name));
    widget->setGeometry(t.left, t.top, t.width, t.height);
    // A label gets no focus even when its template sets a tab stop.
    widget->setFocusPolicy(
        t.tabStop ? (t.kind == ComponentKind::Label ? Qt::NoFocus : Qt::StrongFocus) : Qt::NoFocus);
    SetColours(widget, t.background, t.foreground);
    // The window is still hidden here. Hiding a child explicitly keeps it hidden when the window
    // is shown; the others appear along with it.
    widget->setVisible(t.visible);
    return widget;
}

// Builds the window and its controls without raising any event; nullptr when a control cannot
// be created.
LoadedWindow* BuildWindow(const WindowTemplate& t) {
    auto* window = new LoadedWindow(t);
    for (const auto& control : t.controls) {
        QObject* object = BuildControl(window, control);
        if (!object) {
            // Takes the controls made so far with it. The window is not in State().loaded yet, so
            // nothing has to be undone there.
            delete window;
            return nullptr;
        }
        window->controls.push_back({control.name, control.kind, object});
    }
    // The first control lies on top.
    for (auto it = window->controls.rbegin(); it != window->controls.rend(); ++it)
        if (auto* widget = qobject_cast<QWidget*>(it->object.data()))
            widget->raise();
    return window;
}

// Without a primary screen the rectangle is empty, and the screen width and height read as 0.
QRect ScreenGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

} // namespace

namespace runtime {

// Must be called on the UI thread, whose kernel thread id it records. A repeated call records the
// id again but does not install a second filter, which the null test prevents.
void Attach() {
    auto& state = State();
    state.uiThread = static_cast<int>(gettid());
    if (!state.escFilter) {
        state.escFilter = new EscapeFilter(qApp);
        qApp->installEventFilter(state.escFilter);
    }
}

// Ends the windows without raising destroyed events, since it deletes them directly and not
// through DestroyLoadedWindow. The templates stay installed.
void Detach() {
    auto& state = State();
    // Windows destroyed last wait in the queue for their deletion; the browser views among them
    // must go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto& w : state.loaded)
        delete w.data();
    state.loaded.clear();
    state.controlHandles.clear();
    delete state.escFilter;
    // Lets a later Attach install a new filter.
    state.escFilter = nullptr;
}

QWidget* WindowWidget(const Text& window) {
    return FindLoaded(window);
}

// Resolves a reference for the typed lookups and the property functions. An empty component name
// means the window itself; a missing window or control gives nullptr. The typed lookups also give
// nullptr when the object is of another class, so their callers need just one test.
QObject* ComponentObject(const ComponentRef& ref) {
    if (ref.component.empty())
        return FindLoaded(ref.window);
    const LoadedControl* control = FindControl(ref);
    return control ? control->object.data() : nullptr;
}

QWidget* ComponentWidget(const ComponentRef& ref) {
    return qobject_cast<QWidget*>(ComponentObject(ref));
}

QTreeWidget* ListViewWidget(const ComponentRef& ref) {
    return qobject_cast<QTreeWidget*>(ComponentObject(ref));
}

CommonDlgComponent* CommonDlgObject(const ComponentRef& ref) {
    return qobject_cast<CommonDlgComponent*>(ComponentObject(ref));
}

std::vector<QWidget*> LoadedWindowWidgets() {
    std::vector<QWidget*> windows;
    for (auto& w : State().loaded)
        if (w)
            windows.push_back(w.data());
    return windows;
}

// Accepts the window itself or a widget inside it. A widget outside the loaded windows, such as a
// message box, gives an empty name.
Text WindowNameOf(const QWidget* widget) {
    for (auto& w : State().loaded)
        if (w && (w == widget || w->isAncestorOf(widget)))
            return w->name;
    return {};
}

// A top-level window answers with its native id. A child gets a number from the table instead,
// because asking it for winId would make Qt create a native window for it. The number is assigned
// at the first request, starting with kControlHandleBase + 1, and later requests return the same
// one.
int HandleOf(QWidget* widget) {
    if (!widget)
        return 0;
    if (widget->isWindow())
        return static_cast<int>(widget->winId());
    auto& handles = State().controlHandles;
    for (auto& [handle, w] : handles)
        if (w == widget)
            return handle;
    // Entries of destroyed controls are dropped whenever a new handle is made, which keeps the
    // table from growing with dead ones.
    std::erase_if(handles, [](const auto& entry) { return !entry.second; });
    int handle = State().nextControlHandle++;
    handles[handle] = widget;
    return handle;
}

// The reverse of HandleOf: the control table first, then the native ids of the loaded windows. A
// stale or unknown handle gives nullptr.
QWidget* WidgetOfHandle(int handle) {
    if (handle == 0)
        return nullptr;
    auto& handles = State().controlHandles;
    if (auto it = handles.find(handle); it != handles.end())
        return it->second.data();
    // winId would create the native window if there were none yet, so only windows that already
    // have one are asked. The cast matches the one in HandleOf, so both sides are narrowed alike.
    for (auto& w : State().loaded)
        if (w && w->testAttribute(Qt::WA_WState_Created) && static_cast<int>(w->winId()) == handle)
            return w.data();
    return nullptr;
}

int UiThreadId() {
    return State().uiThread;
}

// Ctrl counts 1, Shift 2 and Alt 4, added together: Ctrl with Alt gives 5.
int ModifierState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ControlModifier ? 1 : 0) | (modifiers & Qt::ShiftModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Calls the matching handlers in the order of their bindings and returns after the last one. An
// empty component stands for the window's own events. The selection is fixed before the first
// handler runs, so the rest are still called if one of them destroys the window; a caller that
// goes on using the window must check it afterwards.
void RaiseEvent(const Text& window, const Text& component, int event, const EventArgs& args) {
    // Copy: a handler may load windows, and nothing may change the table under us.
    std::vector<EventHandler> handlers;
    for (const auto& binding : State().templates.bindings)
        if (binding.window == window && binding.component == component && binding.event == event &&
            binding.handler)
            handlers.push_back(binding.handler);
    for (const auto& handler : handlers)
        handler(args);
}

} // namespace runtime

// Replaces templates and bindings together. Windows already loaded stay, but their later events
// are looked up in the new bindings.
void InstallWindowTemplates(WindowTemplates templates) {
    State().templates = std::move(templates);
}

// A window that is already loaded is brought to the front and raises no new creation events. False
// means that no template has this name or that one of its controls could not be made.
bool LoadWindow(const Text& name, const Text& /*parent*/, bool /*modal*/) {
    if (LoadedWindow* existing = FindLoaded(name)) {
        existing->raise();
        existing->activateWindow();
        return true;
    }
    // Not used after the events start, because a handler could replace the templates it points
    // into.
    const WindowTemplate* t = FindTemplate(name);
    if (!t)
        return false;
    LoadedWindow* window = BuildWindow(*t);
    if (!window)
        return false;
    // Centres the outer rectangle: 800 by 600 on a 1920 by 1080 screen at the origin is placed at
    // 560, 240. A window larger than the screen gets a negative offset.
    QRect screen = ScreenGeometry();
    window->placement.Place({screen.x() + (screen.width() - t->width) / 2,
                             screen.y() + (screen.height() - t->height) / 2, t->width, t->height});
    // Listed before the first event, so that handlers can already find the window and its controls
    // by name.
    State().loaded.emplace_back(window);
    window->show();
    window->StartEvents();
    // A handler may destroy the window; the events after it are then not raised.
    auto alive = [window, guard = QPointer<LoadedWindow>(window)] {
        // The guard comes first, since the name may be read only while the object exists. The
        // lookup is needed as well: a destroyed window lives on until its deferred deletion, and
        // another of the same name may have taken its place.
        return guard && FindLoaded(window->name) == window;
    };
    runtime::RaiseEvent(name, {}, kEventCreated);
    if (alive())
        runtime::RaiseEvent(name, {}, kEventMoved);
    if (alive())
        runtime::RaiseEvent(name, {}, kEventSizeChanged);
    // True even if a handler has destroyed the window in the meantime; IsWindowLoaded tells
    // whether it is still there.
    return true;
}

bool LoadStartWindow(const Text& window) {
    return LoadWindow(window);
}

bool IsWindowLoaded(const Text& window) {
    return FindLoaded(window) != nullptr;
}

// Without a loaded window there would be none whose end could stop the loop, so it is not entered.
// The flag is set just around exec, which lets DestroyLoadedWindow tell this loop from local ones.
int RunMessageLoop() {
    if (State().loaded.empty())
        return 0;
    InMessageLoop() = true;
    const int code = QApplication::exec();
    InMessageLoop() = false;
    return code;
}

// Handlers can run inside this call and may destroy windows, so a caller should look its
// components up again afterwards.
void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// With atOnce a window's destroyed event has been raised by the time this returns; otherwise the
// work waits for the event loop. In both cases the object itself is freed later, through
// deleteLater. Controls raise no destroyed event.
void DestroyComponent(const ComponentRef& ref, bool atOnce) {
    QPointer<QObject> object = runtime::ComponentObject(ref);
    if (!object)
        return;
    // Holds a guarded pointer, because the object may be gone by the time a queued call runs.
    auto destroy = [object] {
        if (!object)
            return;
        if (auto* window = dynamic_cast<LoadedWindow*>(object.data())) {
            DestroyLoadedWindow(window);
        } else if (auto* widget = qobject_cast<QWidget*>(object.data())) {
            // Its own handler may be what destroys it: the object goes once that has returned.
            widget->hide();
            widget->deleteLater();
        } else {
            object->deleteLater();
        }
    };
    if (atOnce)
        destroy();
    else
        QMetaObject::invokeMethod(qApp, destroy, Qt::QueuedConnection);
}

int ShowMessageBox(const Text& message, int flags, const Text& caption) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is encoded in bits 4 to 7, and the other bits are ignored: flags of 52 leave 48,
    // the warning icon.
    switch (flags & 0xF0) {
    case 16:
        icon = QMessageBox::Critical;
        break;
    case 32:
        icon = QMessageBox::Question;
        break;
    case 48:
        icon = QMessageBox::Warning;
        break;
    case 64:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox box(icon, ToQString(caption.empty() ? Text("信息：") : caption), ToQString(message),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Runs a local event loop, so queued work such as a postponed DestroyComponent can take place
    // before the box closes. OK is the only button, hence the fixed result.
    box.exec();
    return 1;
}

int GetScreenWidth() {
    return ScreenGeometry().width();
}
int GetScreenHeight() {
    return ScreenGeometry().height();
}

namespace {

// Position and size are those of the frame, matching what WriteWindowProperty takes. An unknown
// index gives an empty value.
PropertyValue ReadWindowProperty(LoadedWindow* window, int index) {
    QRect outer = window->placement.Outer();
    switch (index) {
    case kPropLeft:
        return outer.x();
    case kPropTop:
        return outer.y();
    case kPropWidth:
        return outer.width();
    case kPropHeight:
        return outer.height();
    case kPropVisible:
        return window->isVisible();
    case kPropDisabled:
        return !window->isEnabled();
    case kPropOwn:
        return FromQString(window->windowTitle());
    default:
        return {};
    }
}

// Changes one coordinate or dimension and takes the other from the current frame: with the frame
// at 100, 50, writing 300 to the left moves it to 300, 50. Writing a position raises the moved
// event before this returns. The result tells whether the index is known, not whether the value
// changed.
bool WriteWindowProperty(LoadedWindow* window, int index, const PropertyValue& value) {
    QRect outer = window->placement.Outer();
    switch (index) {
    case kPropLeft:
        window->MoveFrameTo({value.ToInt(), outer.y()});
        return true;
    case kPropTop:
        window->MoveFrameTo({outer.x(), value.ToInt()});
        return true;
    case kPropWidth:
        window->placement.Resize({value.ToInt(), outer.height()});
        return true;
    case kPropHeight:
        window->placement.Resize({outer.width(), value.ToInt()});
        return true;
    case kPropVisible:
        window->setVisible(value.ToBool());
        return true;
    case kPropDisabled:
        window->setEnabled(!value.ToBool());
        return true;
    case kPropOwn:
        window->setWindowTitle(ToQString(value.ToText()));
        return true;
    default:
        return false;
    }
}

// The table entry of a control made by a registered kind, nullptr for the runtime's own kinds.
const ComponentKindEntry* RegisteredKindOf(QObject* object) {
    QVariant kind = object->property(kKindProperty);
    return kind.isValid() ? FindComponentKind(static_cast<ComponentKind>(kind.toInt())) : nullptr;
}

// The registered kind is asked first, so its function decides even if its widget derives from one
// of the Qt classes tested below. EditBox is covered by the QLineEdit test.
PropertyValue ReadOwnProperty(QObject* object, int index) {
    if (const ComponentKindEntry* entry = RegisteredKindOf(object))
        return entry->readOwn ? entry->readOwn(object, index) : PropertyValue();
    if (index != kPropOwn)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return FromQString(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(object))
        return FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(object))
        return FromQString(label->text());
    return {};
}

// False when a registered kind has no write function, or when the object has no text of its own to
// set.
bool WriteOwnProperty(QObject* object, int index, const PropertyValue& value) {
    if (const ComponentKindEntry* entry = RegisteredKindOf(object))
        return entry->writeOwn && entry->writeOwn(object, index, value);
    if (index != kPropOwn)
        return false;
    QString text = ToQString(value.ToText());
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        edit->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(object))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else
        return false;
    return true;
}

} // namespace

// The window test comes first because a window is a QWidget too and would otherwise report its
// inner geometry. A missing component reads as an empty value.
PropertyValue ReadComponentProperty(const ComponentRef& ref, int index) {
    QObject* object = runtime::ComponentObject(ref);
    if (!object)
        return {};
    if (auto* window = dynamic_cast<LoadedWindow*>(object))
        return ReadWindowProperty(window, index);
    // The dialog object merely stores values by index, whatever the index; one that was not
    // written reads as empty.
    if (auto* dialog = qobject_cast<CommonDlgComponent*>(object)) {
        auto it = dialog->properties.find(index);
        return it == dialog->properties.end() ? PropertyValue() : it->second;
    }
    // Not null here: apart from the dialog object, BuildControl makes nothing but widgets.
    auto* widget = qobject_cast<QWidget*>(object);
    switch (index) {
    case kPropLeft:
        return widget->x();
    case kPropTop:
        return widget->y();
    case kPropWidth:
        return widget->width();
    case kPropHeight:
        return widget->height();
    case kPropVisible:
        // Asks for the control's own setting relative to its parent, so it reads as visible even
        // while the window is hidden.
        return widget->isVisibleTo(widget->parentWidget());
    case kPropDisabled:
        return !widget->isEnabled();
    case kPropTag:
        return FromQString(widget->property("loxtraTag").toString());
    default:
        return ReadOwnProperty(object, index);
    }
}

// Follows the same branches as ReadComponentProperty. Positions of controls are relative to their
// parent, and moving one raises no event, unlike moving a window.
bool WriteComponentProperty(const ComponentRef& ref, int index, const PropertyValue& value) {
    QObject* object = runtime::ComponentObject(ref);
    if (!object)
        return false;
    if (auto* window = dynamic_cast<LoadedWindow*>(object))
        return WriteWindowProperty(window, index, value);
    if (auto* dialog = qobject_cast<CommonDlgComponent*>(object)) {
        dialog->properties[index] = value;
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    switch (index) {
    case kPropLeft:
        widget->move(value.ToInt(), widget->y());
        return true;
    case kPropTop:
        widget->move(widget->x(), value.ToInt());
        return true;
    case kPropWidth:
        widget->resize(value.ToInt(), widget->height());
        return true;
    case kPropHeight:
        widget->resize(widget->width(), value.ToInt());
        return true;
    case kPropVisible:
        widget->setVisible(value.ToBool());
        return true;
    case kPropDisabled:
        widget->setEnabled(!value.ToBool());
        return true;
    case kPropTag:
        widget->setProperty("loxtraTag", ToQString(value.ToText()));
        return true;
    default:
        return WriteOwnProperty(object, index, value);
    }
}

// A missing component, or a dialog object, which has no widget, gives 0.
int GetComponentHandle(const ComponentRef& ref) {
    return runtime::HandleOf(runtime::ComponentWidget(ref));
}

namespace ListView {

// A position below 0 or beyond the end appends: with three rows, both -1 and 7 insert at 3. The
// position used is returned, or -1 when there is no such list, which takes ownership of the item
// otherwise.
int InsertItem(const ComponentRef& ref, int position, const Text& text) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    if (!list)
        return -1;
    int count = list->topLevelItemCount();
    int at = position < 0 || position > count ? count : position;
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(text));
    list->insertTopLevelItem(at, item);
    return at;
}

bool SetItemText(const ComponentRef& ref, int row, int column, const Text& text) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    // topLevelItem returns null for a row out of range, so the row is tested before it is used.
    if (!list || row < 0 || row >= list->topLevelItemCount() || column < 0 ||
        column >= list->columnCount())
        return false;
    list->topLevelItem(row)->setText(column, ToQString(text));
    return true;
}

// The column needs no upper bound here, since an item returns empty text for a column it does not
// have.
Text GetItemText(const ComponentRef& ref, int row, int column) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    if (!list || row < 0 || row >= list->topLevelItemCount() || column < 0)
        return {};
    return FromQString(list->topLevelItem(row)->text(column));
}

// A missing list counts as empty, so a loop over its rows simply does nothing.
int GetItemCount(const ComponentRef& ref) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    return list ? list->topLevelItemCount() : 0;
}

} // namespace ListView
