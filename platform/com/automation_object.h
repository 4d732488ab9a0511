#pragma once
// What an automation server offers the late-bound layer: its type information (members by name,
// kind of access, parameters) and one entry point that runs a member.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/disp_status.h"
#include "platform/core/variant.h"

enum class MemberKind { PropertyGet, PropertyPut, Method };

struct ParamInfo {
    bool optional = false;
    // An output parameter passed by reference: the caller's variable gets the value back.
    bool outByRef = false;
};

struct MemberInfo {
    std::u16string name;
    MemberKind kind = MemberKind::Method;
    int id = 0;
    // For a property put, the last parameter is the value written.
    std::vector<ParamInfo> params;
    // Takes any number of arguments after the declared ones.
    bool varArgs = false;

    std::size_t RequiredCount() const;
};

// The members an object describes; names are looked up without regard to ASCII letter case.
class TypeInfo {
  public:
    TypeInfo() = default;
    explicit TypeInfo(std::vector<MemberInfo> members);
    const MemberInfo* Find(std::u16string_view name, MemberKind kind) const;

  private:
    std::vector<MemberInfo> members_;
};

class AutomationObject {
  public:
    virtual ~AutomationObject() = default;

    // False for an object that has no automation interface at all.
    virtual bool OffersDispatch() const { return true; }
    // nullptr when the object gives no type information; it then cannot be called late-bound.
    virtual const TypeInfo* TypeInformation() const = 0;
    // Runs the member `id` of the type information. `args` are in declaration order, by-reference
    // ones as their current values; the server may change those it declares as outputs.
    virtual DispStatus Invoke(int id, MemberKind kind, std::vector<Variant>& args,
                              Variant& result) = 0;
};
