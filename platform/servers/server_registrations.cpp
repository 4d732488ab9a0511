/*
 * Binds each automation server's ProgID and CLSID to its factory function and hands the
 * registrations to the caller in one vector, so the caller's hold on it decides their lifetime.
 */
#include "platform/servers/server_registrations.h"

#include "platform/servers/private/regexp_server.h"
#include "platform/servers/private/script_control_server.h"

std::vector<ServerRegistration> RegisterAutomationServers() {
    std::vector<ServerRegistration> registrations;
    registrations.reserve(2);
    registrations.push_back(RegisterServer(
        "VBScript.RegExp", "{3F4DACA4-160D-11D2-A8E9-00104B365C9F}", CreateRegExpServer));
    registrations.push_back(RegisterServer(
        "ScriptControl", "{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}", CreateScriptControlServer));
    return registrations;
}
