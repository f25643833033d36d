#include "common/GraphicsDrivers.h"

#if (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace tavrin::graphicsDrivers {

#if (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)) && defined(__linux__)

namespace {

int keep(dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD opens only what is loaded; RTLD_NODELETE then keeps it to the end. The GL
    // vendor library, its dispatch table and the driver were all opened at run time.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/')
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void keepLoadedUnderSanitizers()
{
    dl_iterate_phdr(keep, nullptr);
}

#else

void keepLoadedUnderSanitizers()
{
}

#endif

} // namespace tavrin::graphicsDrivers
