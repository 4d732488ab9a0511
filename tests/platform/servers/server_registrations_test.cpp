// The servers start-up registers: each answers to its ProgID in any letter case and to its CLSID,
// as the very server named, and only while the registrations live.

#include <gtest/gtest.h>

#include "platform/com/com_object.h"
#include "platform/servers/server_registrations.h"

namespace {

// Each array holds two spellings of the ProgID, then two of the CLSID, each pair differing only in
// letter case. The last loop of the test relies on this order: indices 0 and 2 pick one ProgID and
// one CLSID per server.
const char* const kRegExpNames[] = {"VBScript.RegExp", "vbscript.REGEXP",
                                    "{3F4DACA4-160D-11D2-A8E9-00104B365C9F}",
                                    "{3f4daca4-160d-11d2-a8e9-00104b365c9f}"};
const char* const kScriptControlNames[] = {"ScriptControl", "SCRIPTCONTROL",
                                           "{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}",
                                           "{0e59f1d5-1fbe-11d0-8ff2-00a0d10038bc}"};

} // namespace

TEST(ServerRegistrations, EachServerAnswersToItsNamesOnlyWhileRegistered) {
    {
        // The result has to be kept in a named variable, since the names are expected to answer
        // only while it lives; the end of this block destroys it before the negative checks run.
        const auto registrations = RegisterAutomationServers();
        for (const char* name : kRegExpNames) {
            SCOPED_TRACE(name);
            ComObject regexp;
            ASSERT_TRUE(regexp.Create(name));
            EXPECT_TRUE(regexp.WriteProperty("Pattern", Variant::FromText("a+")));
            // Working as a regular expression shows that the right server answered: a+ matches
            // inside baa. The check asks only for non-zero, because a COM true is -1, not 1.
            EXPECT_NE(regexp.CallNumberMethod("Test", {Variant::FromText("baa")}), 0);
        }
        for (const char* name : kScriptControlNames) {
            SCOPED_TRACE(name);
            ComObject script;
            ASSERT_TRUE(script.Create(name));
            EXPECT_TRUE(script.WriteProperty("Language", Variant::FromText("JScript")));
            EXPECT_EQ(script.CallNumberMethod("Eval", {Variant::FromText("6 * 7")}), 42);
        }
    }
    for (const char* name :
         {kRegExpNames[0], kRegExpNames[2], kScriptControlNames[0], kScriptControlNames[2]}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ComObject().Create(name));
    }
}
