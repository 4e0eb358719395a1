// The registry file on any bytes: both values read as the saver reads them,
// the saver choice written back and read again, which must give the value
// written and leave the install path as it was.
#include "fuzz/FuzzHost.h"

#include "host/FileRegistry.h"
#include "host/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The registry file lies in the working copy's own configuration folder.
    const std::string home = std::filesystem::current_path().string() + "/xdg";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/QuillopZorvin");
    fuzz::writeInput("xdg/QuillopZorvin/registry.txt", data, size);
    host::FileRegistry registry;
    const std::optional<std::string> text = registry.read();
    if (!text)
        __builtin_trap();
    const std::optional<std::string> path = host::registryString(*text, "InstallPath", 256);
    const std::optional<std::uint32_t> choice = host::registryNumber(*text, "SaverSelect");
    const std::uint32_t next = choice ? (*choice + 1) % 6 : 0;
    if (!registry.write(host::withRegistryValue(*text, "SaverSelect", std::to_string(next))))
        __builtin_trap();
    const std::optional<std::string> again = registry.read();
    if (!again || host::registryNumber(*again, "saverselect") != next
        || host::registryString(*again, "installpath", 256) != path)
        __builtin_trap();
    return 0;
}
