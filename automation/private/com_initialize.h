#pragma once
// COM initialisation of the calling thread for the automation wrappers: one ComInitialize when a
// wrapper is made, one ComUninitialize when it is destroyed.

void ComInitialize();
void ComUninitialize();
