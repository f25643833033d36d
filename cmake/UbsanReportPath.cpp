// Linked into every program of a build with UBSan. Beside AddressSanitizer, GCC 12's UBSan runtime
// (its own library, libubsan) reads no log_path from its options and writes its reports to
// standard error, where a test that starts the program as a child never looks. This points its
// reports at the log_path the options name, where the other sanitizers' reports go, before main.

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value of the last `log_path=` in `options`, flags parted by ':' (or spaces), as the
// sanitizers read them: a later flag overrides an earlier one.
std::string lastLogPath(const char* options)
{
    std::string found;
    const std::string text(options);
    for (std::size_t at = text.find("log_path="); at != std::string::npos; at = text.find("log_path=", at + 1)) {
        if (at > 0 && text[at - 1] != ':' && text[at - 1] != ' ')
            continue;
        const std::size_t begin = at + std::strlen("log_path=");
        const std::size_t end = text.find_first_of(": ", begin);
        found = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return found;
}

__attribute__((constructor)) void ubsanReportsWhereTheOthersGo()
{
    const char* options = std::getenv("UBSAN_OPTIONS");
    if (!options)
        return;
    const std::string path = lastLogPath(options);
    void* runtime = path.empty() ? nullptr : ::dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!runtime)
        return;
    using SetReportPath = void (*)(const char*);
    // The runtime's own copy of the common setter: the first one found is AddressSanitizer's.
    if (auto set = reinterpret_cast<SetReportPath>(::dlsym(runtime, "__sanitizer_set_report_path")))
        set(path.c_str());
    ::dlclose(runtime);
}

} // namespace
