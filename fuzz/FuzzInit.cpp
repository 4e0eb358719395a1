// Every target starts the same way: in a private copy of the sample data.
#include "fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::enterDataCopy();
    return 0;
}
