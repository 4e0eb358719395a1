// The JPEG reader on any bytes: an image alone and with a good mask beside it.
#include "fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readImageEveryWay(".jpg", data, size);
    return 0;
}
