#include "common/GraphicsDrivers.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace tavrin::graphicsDrivers {

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)

namespace {

bool isDriver(const char* path)
{
    constexpr const char suffix[] = "_dri.so";
    const size_t length = std::strlen(path);
    return length >= sizeof(suffix) - 1 && std::strcmp(path + length - (sizeof(suffix) - 1), suffix) == 0;
}

int keep(dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD opens only what is loaded; RTLD_NODELETE then keeps it to the end.
    if (info->dlpi_name != nullptr && isDriver(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void keepLoadedUnderSanitizer()
{
    dl_iterate_phdr(keep, nullptr);
}

#else

void keepLoadedUnderSanitizer()
{
}

#endif

} // namespace tavrin::graphicsDrivers
