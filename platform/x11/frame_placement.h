#pragma once
// Where a top-level window stands as the program sees it: its outer rectangle, the window
// manager's frame included. The program's moves and sizes go to the window system as that
// rectangle, again whenever the frame changes; moves the window system makes on its own are told
// apart from its answers to our requests.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

class FramePlacement : public QObject {
  public:
    // `fixed`: the user cannot resize the window. `moved` runs from the event loop once the window
    // system has moved the window by itself (the user, the window manager, another client).
    FramePlacement(QWidget* window, bool fixed, std::function<void()> moved);
    ~FramePlacement() override;
    FramePlacement(const FramePlacement&) = delete;
    FramePlacement& operator=(const FramePlacement&) = delete;

    QRect Outer() const { return outer_; }
    // Before the window is shown: where it is made.
    void Place(const QRect& outer);
    void MoveTo(QPoint topLeft);
    void Resize(QSize size);

    // What the window system reports of the window, in its own pixels.
    void Configured(QPoint at, bool synthetic);
    void Reparented(bool toRoot);
    void FrameExtentsChanged();
    // The window system's id of the window now; 0 before it is made.
    unsigned NativeId() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    double Scale() const;
    QMargins FrameInPixels() const;
    void Request();
    void UpdateFrame();

    QWidget* window_;
    bool fixed_;
    std::function<void()> moved_;
    QRect outer_;
    // The frame's width on each side, nullopt while a window manager is still framing the window.
    std::optional<QMargins> frame_ = QMargins();
    bool framed_ = false;
    // Positions asked for and not yet overtaken by a later answer, oldest first.
    std::vector<QPoint> asked_;
};
