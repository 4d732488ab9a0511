/*
 * Implements a recording automation server and the helpers that declare and register it. The
 * constructor gives each member its index as id, and Invoke uses that id to find the member again,
 * logs the call, then passes it to the test's handler or to the default property store. CallsOf
 * filters that log.
 */
#include "tests/support/com/spy_server.h"

namespace {

constexpr std::string_view kBrokenClsid = "{5E1F0A11-0000-4000-8000-0000000000A2}";

// Overwrites the ids the declarations came with: the get and put from SpyProperty both carry 0 and
// become 0 and 1 here.
std::vector<MemberInfo> Numbered(std::vector<MemberInfo> members) {
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i].id = static_cast<int>(i);
    return members;
}

} // namespace

SpyServer::SpyServer(std::vector<MemberInfo> members)
    : members_(Numbered(std::move(members))), typeInfo_(members_) {}

DispStatus SpyServer::Invoke(int id, MemberKind kind, std::vector<Variant>& args, Variant& result) {
    const MemberInfo& member = members_.at(static_cast<std::size_t>(id));
    // The arguments are copied before the handler runs, so what it changes in args does not alter
    // the record.
    calls.push_back({member.name, kind, args});
    if (handler)
        return handler(calls.back(), args, result);
    // Get and put have different ids but share a name, so both reach the same entry.
    if (kind == MemberKind::PropertyPut)
        properties[member.name] = args.back();
    else if (kind == MemberKind::PropertyGet)
        result = properties[member.name];
    return DispStatus::Ok;
}

std::vector<SpyServer::Call> SpyServer::CallsOf(std::u16string_view member) const {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.member == member)
            found.push_back(call);
    return found;
}

std::vector<MemberInfo> SpyProperty(std::u16string name) {
    return {MemberInfo{name, MemberKind::PropertyGet, 0, {}, false},
            MemberInfo{name, MemberKind::PropertyPut, 0, {ParamInfo{}}, false}};
}

MemberInfo SpyMethod(std::u16string name, std::vector<ParamInfo> params, bool varArgs) {
    return MemberInfo{std::move(name), MemberKind::Method, 0, std::move(params), varArgs};
}

ServerRegistration RegisterSpy(std::string_view progId, std::shared_ptr<SpyServer> server) {
    return RegisterServer(progId, kSpyClsid, [server] { return server; });
}

ServerRegistration RegisterBrokenServer(std::string_view progId) {
    return RegisterServer(progId, kBrokenClsid, [] { return std::shared_ptr<AutomationObject>(); });
}
