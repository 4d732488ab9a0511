#pragma once
// A connection of the test's own to an X server: finds, inspects, moves and types into windows of
// any process, the way a window manager or the user would.

#include <QImage>
#include <QRect>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Window titles on X11 are UTF-8, whatever the execution character set of the test.
inline std::string Utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

class X11Client {
  public:
    explicit X11Client(const std::string& display);
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool connected() const;
    std::vector<std::uint32_t> TopLevels();
    // UTF-8: _NET_WM_NAME, else WM_NAME.
    std::string Title(std::uint32_t window);
    bool IsMapped(std::uint32_t window);
    // The first mapped top-level whose title is `utf8Title`, waiting up to `timeout`.
    std::optional<std::uint32_t> WaitForWindow(const std::string& utf8Title,
                                               std::chrono::milliseconds timeout);
    // Position on the root and size.
    QRect Geometry(std::uint32_t window);
    // The same for the mapped top-level with that title now; empty when there is none.
    QRect GeometryOf(const std::string& utf8Title);
    // The mapped client window with that title, a top-level or framed by a window manager.
    std::optional<std::uint32_t> ClientWindow(const std::string& utf8Title);
    // The client's rectangle grown by the frame the window manager says it drew around it
    // (_NET_FRAME_EXTENTS): the outer rectangle; empty when there is no such window.
    QRect OuterGeometryOf(const std::string& utf8Title);
    // Whether a window manager runs on the screen (it names its check window on the root).
    bool HasWindowManager();
    void Move(std::uint32_t window, int x, int y);
    // Asks the window manager to move a client's frame there, as a pager does
    // (_NET_MOVERESIZE_WINDOW, the frame's top-left corner).
    void MoveFrame(std::uint32_t window, int x, int y);
    // Gives the window the keyboard focus, as a window manager does.
    void Focus(std::uint32_t window);
    // Focuses the window, then presses and releases the key through the XTest extension.
    void PressKey(std::uint32_t window, std::uint32_t keysym);
    // One half of a key stroke through XTest, to whichever window has the focus then.
    void KeyDown(std::uint32_t keysym);
    void KeyUp(std::uint32_t keysym);
    // Moves the pointer to a screen position, then presses and releases the left button there.
    void ClickAt(int x, int y);
    // The root's pixels in that rectangle, as the screen shows them now; null when the rectangle
    // is not wholly on the screen.
    QImage Grab(const QRect& area);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

constexpr std::uint32_t kKeysymEscape = 0xff1b;
constexpr std::uint32_t kKeysymReturn = 0xff0d;
