#pragma once
// An automation server for tests: it declares the members it is given, records every call it
// receives, keeps written properties for reading back, and lets a test decide what a call does.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/automation_object.h"
#include "platform/com/com_registry.h"

class SpyServer : public AutomationObject {
  public:
    struct Call {
        std::u16string member;
        MemberKind kind;
        std::vector<Variant> args;
    };
    // Runs a call in place of the default (puts store, gets read back, methods give empty).
    using Handler =
        std::function<DispStatus(const Call& call, std::vector<Variant>& args, Variant& result)>;

    explicit SpyServer(std::vector<MemberInfo> members);

    bool OffersDispatch() const override { return offersDispatch; }
    const TypeInfo* TypeInformation() const override { return hasTypeInfo ? &typeInfo_ : nullptr; }
    DispStatus Invoke(int id, MemberKind kind, std::vector<Variant>& args,
                      Variant& result) override;

    // The calls of one member, in order.
    std::vector<Call> CallsOf(std::u16string_view member) const;

    bool offersDispatch = true;
    bool hasTypeInfo = true;
    std::map<std::u16string, Variant> properties;
    std::vector<Call> calls;
    Handler handler;

  private:
    std::vector<MemberInfo> members_;
    TypeInfo typeInfo_;
};

// Member declarations: a property read and written, a method with `params` parameters.
std::vector<MemberInfo> SpyProperty(std::u16string name);
MemberInfo SpyMethod(std::u16string name, std::vector<ParamInfo> params = {}, bool varArgs = false);

// The CLSID RegisterSpy registers a spy under.
inline constexpr std::string_view kSpyClsid = "{5E1F0A11-0000-4000-8000-0000000000A1}";
// Registers the server so that every creation under `progId` gives this very object.
[[nodiscard]] ServerRegistration RegisterSpy(std::string_view progId,
                                             std::shared_ptr<SpyServer> server);
// Registers `progId` as a server that cannot be made.
[[nodiscard]] ServerRegistration RegisterBrokenServer(std::string_view progId);
