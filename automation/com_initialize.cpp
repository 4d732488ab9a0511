#include "automation/private/com_initialize.h"

#include "platform/com/com_apartment.h"

// Already initialised is as good as initialised: the result is not looked at.
void ComInitialize() {
    CoInitialize(nullptr);
}

void ComUninitialize() {
    CoUninitialize();
}
