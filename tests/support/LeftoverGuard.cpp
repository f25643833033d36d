#include "tests/support/LeftoverGuard.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavrin::test::leftoverGuard {

namespace {

// The guard runs in a child forked from a process that may have threads (the sanitizers' own):
// it uses system calls and fixed buffers only, no allocation and no library state.

struct RunToken {
    char text[48] = {};
    size_t size = 0;
};

struct DirectoryEntry { // what getdents64 fills in
    unsigned long long inode;
    long long offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

void writeText(const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= size_t(written);
    }
}

// The number `name` spells, or -1 when it is not all digits.
pid_t pidNamed(const char* name)
{
    if (*name == '\0')
        return -1;
    long value = 0;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9' || value > 100'000'000)
            return -1;
        value = value * 10 + (*name - '0');
    }
    return pid_t(value);
}

// "/proc/<pid>/<leaf>" into `path`.
void procPath(char (&path)[64], const char* pid, const char* leaf)
{
    std::snprintf(path, sizeof path, "/proc/%s/%s", pid, leaf);
}

bool contains(const char* haystack, size_t size, const RunToken& token)
{
    for (size_t at = 0; at + token.size <= size; ++at)
        if (std::memcmp(haystack + at, token.text, token.size) == 0)
            return true;
    return false;
}

// Whether the environment the process was started with holds the token (read in pieces, any
// length; a zombie's reads empty).
bool carries(const char* pid, const RunToken& token)
{
    char path[64];
    procPath(path, pid, "environ");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    static char buffer[8192 + sizeof RunToken::text];
    size_t kept = 0;
    bool found = false;
    for (;;) {
        const ssize_t count = ::read(fd, buffer + kept, sizeof buffer - kept);
        if (count <= 0)
            break;
        const size_t total = kept + size_t(count);
        if (contains(buffer, total, token)) {
            found = true;
            break;
        }
        kept = total < token.size ? total : token.size - 1;
        std::memmove(buffer, buffer + total - kept, kept);
    }
    ::close(fd);
    return found;
}

void report(const char* pid)
{
    char path[64];
    procPath(path, pid, "comm");
    char name[32] = {};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    ssize_t size = fd < 0 ? 0 : ::read(fd, name, sizeof name - 1);
    if (fd >= 0)
        ::close(fd);
    if (size > 0 && name[size - 1] == '\n')
        --size;
    char line[160];
    const int length = std::snprintf(line, sizeof line,
                                     "leftover guard: killed process %s (%.*s), which outlived its test\n", pid,
                                     int(size < 0 ? 0 : size), name);
    writeText(line, size_t(length < 0 ? 0 : length));
}

// Kills every process but the guard that carries the token; how many it found.
int sweep(const RunToken& token)
{
    const int folder = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    const pid_t self = ::getpid();
    int found = 0;
    alignas(8) static char entries[16384];
    for (;;) {
        const long count = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (count <= 0)
            break;
        for (long at = 0; at < count;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
            at += entry->length;
            const pid_t pid = pidNamed(entry->name);
            if (pid <= 0 || pid == self || !carries(entry->name, token))
                continue;
            report(entry->name);
            ::kill(pid, SIGKILL);
            ++found;
        }
    }
    ::close(folder);
    return found;
}

[[noreturn]] void guard(pid_t test, const RunToken& token)
{
    // It holds nothing of the test's: no folder in use, no descriptor but the error output.
    if (::chdir("/") != 0) {}
    ::close_range(3, ~0U, 0);
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    ::prctl(PR_SET_NAME, "test-guard");
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    sigset_t end;
    sigemptyset(&end);
    sigaddset(&end, SIGTERM);
    // A SIGTERM while the test lives (sent to its group) is no end.
    while (::getppid() == test)
        sigwaitinfo(&end, nullptr);
    // What a killed process started meanwhile is found by the next pass.
    for (int pass = 0; pass < 10 && sweep(token) > 0; ++pass) {}
    ::_exit(0);
}

RunToken newToken()
{
    unsigned long long random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        random = (unsigned long long)(::getpid()) * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)(::time(nullptr));
    RunToken token;
    token.size = size_t(std::snprintf(token.text, sizeof token.text, "test-run-%d-%016llx", int(::getpid()), random));
    return token;
}

} // namespace

void start()
{
    const RunToken token = newToken();
    const char* inherited = std::getenv(variable);
    char value[4096];
    if (inherited && *inherited && std::strlen(inherited) + token.size + 2 < sizeof value)
        std::snprintf(value, sizeof value, "%s:%s", inherited, token.text);
    else
        std::snprintf(value, sizeof value, "%s", token.text);
    ::setenv(variable, value, 1);
    const pid_t test = ::getpid();
    const pid_t forked = ::fork();
    if (forked == 0)
        guard(test, token);
    if (forked < 0)
        std::perror("leftover guard: fork");
}

} // namespace tavrin::test::leftoverGuard
