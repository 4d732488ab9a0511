// A thread's COM count: the main thread starts initialised, others do not, and objects are
// created only while the count is above 0.

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "platform/com/com_apartment.h"
#include "platform/com/com_object.h"
#include "tests/support/com/spy_server.h"

TEST(ComApartment, ThreadsStartUninitialisedAndCreateNeedsInitialisation) {
    auto registration =
        RegisterSpy("Loxtra.Test.Spy", std::make_shared<SpyServer>(std::vector<MemberInfo>{}));
    EXPECT_EQ(ComInitializationCount(), 1);
    std::thread([] {
        ComObject object;
        EXPECT_EQ(ComInitializationCount(), 0);
        EXPECT_FALSE(object.Create("Loxtra.Test.Spy"));
        EXPECT_EQ(CoInitialize(nullptr), kComOk);
        EXPECT_EQ(CoInitialize(nullptr), kComAlreadyInitialized);
        EXPECT_TRUE(object.Create("Loxtra.Test.Spy"));
        CoUninitialize();
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(ComInitializationCount(), 0);
    }).join();
    EXPECT_EQ(ComInitializationCount(), 1);
}
