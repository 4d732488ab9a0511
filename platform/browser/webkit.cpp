#include "platform/browser/webkit.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QWebEnginePage>

#include "platform/browser/engine_file.h"
#include "platform/core/qt_text.h"
#include "platform/files/program_directory.h"
#include "platform/ui/component_kinds.h"
#include "platform/ui/events.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/loaded_windows.h"
#include "platform/ui/ui.h"

namespace {

void ShowEngineMissing() {
    Text names;
    for (const char* name : kEngineFileNames)
        names += ConcatTexts("\n    ", name);
    ShowMessageBox(ConcatTexts("找不到浏览器引擎文件。已在目录\n    ", GetProgramDirectory(),
                               "\n中查找：", names),
                   16, "精易Web浏览器");
}

} // namespace

WebKitView::WebKitView(QWidget* parent, Text window, Text component)
    : QWebEngineView(parent), window_(std::move(window)), component_(std::move(component)) {
    // The page's web contents are made now (any call that needs them makes them; an empty script
    // is the lightest), and with them the render widget, which needs a GL-capable top-level: the
    // window's native window is then made GL-capable at once, not made and replaced.
    page()->runJavaScript(QString());
    for (QObject* child : children())
        Watch(child);
}

Text WebKitView::Address() const {
    return FromQString(url().toString());
}

void WebKitView::SetAddress(const Text& address) {
    setUrl(QUrl(ToQString(address), QUrl::TolerantMode));
}

// The view renders through a child widget made with the page's web contents; presses land there.
void WebKitView::childEvent(QChildEvent* event) {
    if (event->added())
        Watch(event->child());
    QWebEngineView::childEvent(event);
}

void WebKitView::Watch(QObject* child) {
    if (child->isWidgetType())
        child->installEventFilter(this);
}

bool WebKitView::eventFilter(QObject* watched, QEvent* event) {
    // Qt reports the second press of a double click as a double click in place of a press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            QPoint at = mapFromGlobal(press->globalPosition().toPoint());
            runtime::RaiseEvent(window_, component_, -1,
                                {{at.x(), at.y(), ModifierState(press->modifiers())}});
        }
    }
    // No handler gives a result that stops the press: it always goes on to the page.
    return QWebEngineView::eventFilter(watched, event);
}

WebKitView* CreateWebKitComponent(QWidget* parent, const Text& window, const Text& component) {
    if (FindEngineFile().empty()) {
        ShowEngineMissing();
        return nullptr;
    }
    return new WebKitView(parent, window, component);
}

void RegisterWebKitComponentKind() {
    ComponentKindEntry entry;
    entry.create = [](QWidget* parent, const Text& window, const ControlTemplate& control) {
        return CreateWebKitComponent(parent, window, control.name);
    };
    entry.readOwn = [](QObject* control, int index) -> PropertyValue {
        auto* view = dynamic_cast<WebKitView*>(control);
        if (!view || index != kPropOwn)
            return {};
        return view->Address();
    };
    entry.writeOwn = [](QObject* control, int index, const PropertyValue& value) {
        auto* view = dynamic_cast<WebKitView*>(control);
        if (!view || index != kPropOwn)
            return false;
        view->SetAddress(value.ToText());
        return true;
    };
    RegisterComponentKind(ComponentKind::WebKit, std::move(entry));
}

namespace runtime {

QWebEngineView* WebKitWidget(const ComponentRef& browser) {
    return qobject_cast<QWebEngineView*>(ComponentObject(browser));
}

} // namespace runtime
