/*
 * Keeps one process-wide pair of maps, from ProgID to CLSID and from CLSID to factory, and makes
 * objects from them. RegisterServer notes what the two names meant before, overwrites them and
 * hands back a ServerRegistration whose destructor restores the old meaning. CreateServerObject
 * follows the same maps from name to factory. These take the registry's lock themselves, while Add
 * relies on its caller holding it.
 */
#include "platform/com/com_registry.h"

#include <map>
#include <mutex>

#include "platform/com/automation_object.h"

namespace {

// Folds only ASCII letters, so "Demo.App" and "DEMO.app" both give "demo.app"; map look-ups must
// use a key made here.
std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return key;
}

struct Registry {
    std::mutex lock;
    std::map<std::string, std::string> clsidOfProgId;
    std::map<std::string, ServerFactory> factoryOfClsid;

    void Add(std::string_view progId, std::string_view clsid, ServerFactory factory) {
        clsidOfProgId[Key(progId)] = Key(clsid);
        factoryOfClsid[Key(clsid)] = std::move(factory);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

ServerRegistration::ServerRegistration(std::string progIdKey, std::string clsidKey,
                                       std::optional<std::string> previousClsid,
                                       ServerFactory previousFactory)
    : progIdKey_(std::move(progIdKey)), clsidKey_(std::move(clsidKey)),
      previousClsid_(std::move(previousClsid)), previousFactory_(std::move(previousFactory)) {}

ServerRegistration::ServerRegistration(ServerRegistration&& other) noexcept
    : progIdKey_(std::move(other.progIdKey_)), clsidKey_(std::move(other.clsidKey_)),
      previousClsid_(std::move(other.previousClsid_)),
      previousFactory_(std::move(other.previousFactory_)), active_(other.active_) {
    // The emptied holder must not restore anything, or its end would undo the registration the new
    // holder still keeps.
    other.active_ = false;
}

// Puts back the state saved at registration, whatever the maps hold by now, so overlapping
// registrations of one name must end newest first.
ServerRegistration::~ServerRegistration() {
    if (!active_)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    if (previousClsid_)
        registry.clsidOfProgId[progIdKey_] = *previousClsid_;
    else
        registry.clsidOfProgId.erase(progIdKey_);
    if (previousFactory_)
        registry.factoryOfClsid[clsidKey_] = std::move(previousFactory_);
    else
        registry.factoryOfClsid.erase(clsidKey_);
}

ServerRegistration RegisterServer(std::string_view progId, std::string_view clsid,
                                  ServerFactory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::string progIdKey = Key(progId);
    std::string clsidKey = Key(clsid);
    // Both old entries must be read before Add replaces them, and under the same lock, so that no
    // other registration slips in between.
    std::optional<std::string> previousClsid;
    if (auto found = registry.clsidOfProgId.find(progIdKey); found != registry.clsidOfProgId.end())
        previousClsid = found->second;
    ServerFactory previousFactory;
    if (auto found = registry.factoryOfClsid.find(clsidKey); found != registry.factoryOfClsid.end())
        previousFactory = found->second;
    registry.Add(progId, clsid, std::move(factory));
    return ServerRegistration(progIdKey, clsidKey, previousClsid, previousFactory);
}

std::shared_ptr<AutomationObject> CreateServerObject(std::string_view progIdOrClsid) {
    ServerFactory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        std::string key = Key(progIdOrClsid);
        // A leading brace marks a CLSID; anything else goes through the ProgID map, whose values
        // are already folded keys. The empty check guards front().
        if (key.empty() || key.front() != '{') {
            auto found = registry.clsidOfProgId.find(key);
            if (found == registry.clsidOfProgId.end())
                return nullptr;
            key = found->second;
        }
        auto found = registry.factoryOfClsid.find(key);
        if (found == registry.factoryOfClsid.end())
            return nullptr;
        factory = found->second;
    }
    // Outside the lock: a server may create further objects while it starts.
    return factory ? factory() : nullptr;
}
