/*
 * Looks up an automation member by name and kind, and works out how many arguments it needs at
 * least.
 */
#include "platform/com/automation_object.h"

#include <algorithm>

namespace {

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

} // namespace

// Counts up to the last required parameter, including optional ones before it: required, optional,
// required, optional gives 3. With none required it gives 0.
std::size_t MemberInfo::RequiredCount() const {
    auto last = std::find_if(params.rbegin(), params.rend(),
                             [](const ParamInfo& p) { return !p.optional; });
    return static_cast<std::size_t>(params.rend() - last);
}

TypeInfo::TypeInfo(std::vector<MemberInfo> members) : members_(std::move(members)) {}

// The pointer refers into this object's own list.
const MemberInfo* TypeInfo::Find(std::u16string_view name, MemberKind kind) const {
    for (const MemberInfo& member : members_)
        if (member.kind == kind && SameName(member.name, name))
            return &member;
    return nullptr;
}
