#pragma once
// The system's automation servers, "VBScript.RegExp" and "ScriptControl", registered by start-up:
// the registry itself knows no server.

#include <vector>

#include "platform/com/com_registry.h"

// Registers both servers under their ProgIDs and CLSIDs, for as long as the registrations live.
[[nodiscard]] std::vector<ServerRegistration> RegisterAutomationServers();
