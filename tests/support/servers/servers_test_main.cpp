// The test programs of the automation layer: the system's servers registered, as start-up
// registers them; no display.

#include <gtest/gtest.h>

#include "platform/servers/server_registrations.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::vector<ServerRegistration> servers = RegisterAutomationServers();
    return RUN_ALL_TESTS();
}
