// Preloaded beside libfaketime by scripts/run-tests-on-day. A program that is not one of ours
// (its file name is not in CLOCK_OURS, a comma-separated list) is started without LD_PRELOAD, so
// neither library is in it. libfaketime leaves such a program's clock unmoved but still breaks
// its absolute sleeps on the monotonic clock (Python's time.sleep fails with EINVAL).
// The child of vfork shares its parent's memory: no allocation here, the copy is on the stack.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern char** environ;

static int isOurs(const char* path)
{
    const char* list = getenv("CLOCK_OURS");
    if (!list || !path)
        return 0;
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const size_t length = strlen(name);
    for (const char* at = list; *at;) {
        const char* comma = strchr(at, ',');
        const size_t size = comma ? (size_t)(comma - at) : strlen(at);
        if (size == length && strncmp(at, name, length) == 0)
            return 1;
        if (!comma)
            break;
        at = comma + 1;
    }
    return 0;
}

static size_t countOf(char* const list[])
{
    size_t n = 0;
    while (list && list[n])
        ++n;
    return n;
}

// Copies `from` into `into` (room for countOf(from) + 1) without LD_PRELOAD.
static char* const* withoutPreload(char* const from[], char** into)
{
    size_t kept = 0;
    for (size_t i = 0; from && from[i]; ++i)
        if (strncmp(from[i], "LD_PRELOAD=", 11) != 0)
            into[kept++] = from[i];
    into[kept] = NULL;
    return into;
}

// The next definitions, looked up once at load: a child of vfork should not run the lookup.
static __typeof__(&execve) nextExecve;
static __typeof__(&execvpe) nextExecvpe;
static __typeof__(&posix_spawn) nextSpawn;
static __typeof__(&posix_spawnp) nextSpawnp;

__attribute__((constructor)) static void findNext(void)
{
    nextExecve = (__typeof__(&execve))dlsym(RTLD_NEXT, "execve");
    nextExecvpe = (__typeof__(&execvpe))dlsym(RTLD_NEXT, "execvpe");
    nextSpawn = (__typeof__(&posix_spawn))dlsym(RTLD_NEXT, "posix_spawn");
    nextSpawnp = (__typeof__(&posix_spawnp))dlsym(RTLD_NEXT, "posix_spawnp");
}

int execve(const char* path, char* const argv[], char* const envp[])
{
    char* room[countOf(envp) + 1];
    return nextExecve(path, argv, isOurs(path) ? envp : withoutPreload(envp, room));
}

int execvpe(const char* file, char* const argv[], char* const envp[])
{
    char* room[countOf(envp) + 1];
    return nextExecvpe(file, argv, isOurs(file) ? envp : withoutPreload(envp, room));
}

int execv(const char* path, char* const argv[])
{
    return execve(path, argv, environ);
}

int execvp(const char* file, char* const argv[])
{
    return execvpe(file, argv, environ);
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    char* room[countOf(envp) + 1];
    return nextSpawn(pid, path, actions, attributes, argv, isOurs(path) ? envp : withoutPreload(envp, room));
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    char* room[countOf(envp) + 1];
    return nextSpawnp(pid, file, actions, attributes, argv, isOurs(file) ? envp : withoutPreload(envp, room));
}
