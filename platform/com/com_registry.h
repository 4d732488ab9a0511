#pragma once
// The automation servers the system knows, by ProgID and by CLSID: those start-up registers and
// any a test registers for the time it needs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AutomationObject;

// Makes a new object of a server; nullptr when it cannot be made.
using ServerFactory = std::function<std::shared_ptr<AutomationObject>()>;

// Holds a registration; when it ends, what the ProgID and CLSID named before comes back.
class ServerRegistration {
  public:
    ServerRegistration(std::string progIdKey, std::string clsidKey,
                       std::optional<std::string> previousClsid, ServerFactory previousFactory);
    ServerRegistration(ServerRegistration&& other) noexcept;
    ServerRegistration& operator=(ServerRegistration&&) = delete;
    ~ServerRegistration();

  private:
    std::string progIdKey_;
    std::string clsidKey_;
    std::optional<std::string> previousClsid_;
    ServerFactory previousFactory_;
    bool active_ = true;
};

// `clsid` is written in braces, "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"; names compare without
// regard to letter case, as the system registry's do.
[[nodiscard]] ServerRegistration RegisterServer(std::string_view progId, std::string_view clsid,
                                                ServerFactory factory);

// A new object of the server named by a ProgID or a CLSID in braces; nullptr when no server is
// registered under it or the server cannot make one.
std::shared_ptr<AutomationObject> CreateServerObject(std::string_view progIdOrClsid);
