#include "platform/browser/javascript.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <map>
#include <memory>

#include "platform/browser/webkit.h"
#include "platform/core/qt_text.h"

namespace {

// The engine answers within milliseconds; this only keeps a hung renderer from holding the
// window for good.
constexpr int kScriptLimitMs = 10000;

// Handles given out, so that a handle of a view that is gone finds nothing instead of freed
// memory.
std::map<std::intptr_t, QPointer<QWebEngineView>>& Views() {
    static std::map<std::intptr_t, QPointer<QWebEngineView>> views;
    return views;
}

QWebEngineView* ViewOf(std::intptr_t handle) {
    if (handle == 0)
        return nullptr;
    auto found = Views().find(handle);
    if (found == Views().end())
        return nullptr;
    if (!found->second) {
        Views().erase(found);
        return nullptr;
    }
    return found->second.data();
}

// The body runs as a function in the page's global scope; its value is turned into a string
// there, so that String()'s rule applies. undefined, null and a throw come back as null.
QString Wrapped(const Text& script) {
    return QStringLiteral("(function(){try{var v=(function(){") + ToQString(script) +
           QStringLiteral("\n})();return v===undefined||v===null?null:String(v);}"
                          "catch(e){return null;}})()");
}

struct PendingResult {
    bool done = false;
    QVariant value;
    QEventLoop* loop = nullptr;
};

} // namespace

namespace webkit {

std::intptr_t GetWebView(const ComponentRef& browser) {
    QWebEngineView* view = runtime::WebKitWidget(browser);
    if (!view)
        return 0;
    auto handle = reinterpret_cast<std::intptr_t>(view);
    Views()[handle] = view;
    return handle;
}

} // namespace webkit

std::intptr_t Javascript::GlobalExec(std::intptr_t view) const {
    // A page has one global context; its view stands for it.
    return ViewOf(view) ? view : 0;
}

std::int64_t Javascript::RunScript(std::intptr_t view, const Text& script) {
    QWebEngineView* widget = ViewOf(view);
    if (!widget)
        return 0;
    QWebEnginePage* page = widget->page();
    if (!page || page->isLoading())
        return 0;

    // The callback may come after the wait has given up; it then finds no loop to end.
    auto pending = std::make_shared<PendingResult>();
    page->runJavaScript(Wrapped(script), [pending](const QVariant& value) {
        pending->done = true;
        pending->value = value;
        if (pending->loop)
            pending->loop->quit();
    });
    if (!pending->done) {
        QEventLoop loop;
        QTimer::singleShot(kScriptLimitMs, &loop, &QEventLoop::quit);
        pending->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        pending->loop = nullptr;
    }
    if (!pending->done || pending->value.typeId() != QMetaType::QString)
        return 0;
    values_.push_back(FromQString(pending->value.toString()));
    return static_cast<std::int64_t>(values_.size());
}

Text Javascript::ValueToText(std::intptr_t state, std::int64_t value) const {
    if (state == 0 || value < 1 || value > static_cast<std::int64_t>(values_.size()))
        return {};
    return values_[static_cast<std::size_t>(value - 1)];
}
