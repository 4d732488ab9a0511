#pragma once
// An X server of the test's own (Xvfb), so that parallel tests never see each other's windows.

#include <string>

class XvfbServer {
  public:
    // Starts Xvfb with one screen of the given size, e.g. "1920x1080x24".
    explicit XvfbServer(const std::string& screen = "1920x1080x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", empty when the server did not start.
    const std::string& display() const { return display_; }

  private:
    int pid_ = -1;
    std::string display_;
};
