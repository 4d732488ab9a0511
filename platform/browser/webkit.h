#pragma once
// The browser component "webkit" over Qt WebEngine.

#include <QString>
#include <QWebEngineView>

#include "platform/core/text.h"
#include "platform/ui/component_ref.h"

// The browser view of a window's component. Raises the component's left-button event (-1) before
// a press reaches the page.
class WebKitView : public QWebEngineView {
  public:
    WebKitView(QWidget* parent, Text window, Text component);
    Text Address() const;
    void SetAddress(const Text& address);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

  private:
    void Watch(QObject* child);
    Text window_, component_;
};

// Makes the component, or shows the kit's message and gives nullptr when no engine file is found.
WebKitView* CreateWebKitComponent(QWidget* parent, const Text& window, const Text& component);

// The browser kind in the window runtime's table of component kinds; the start-up registers it.
void RegisterWebKitComponentKind();

namespace runtime {
// The browser view of a loaded "webkit" component; nullptr when it is not loaded.
QWebEngineView* WebKitWidget(const ComponentRef& browser);
} // namespace runtime
