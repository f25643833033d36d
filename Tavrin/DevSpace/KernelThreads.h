#pragma once

// Which of the processes /proc lists are kernel threads, remembered from one in-use check to the
// next, so that a check passes over the machine's hundreds of them without a system call each:
// a batch of removals lists /proc right before every removal. A process is known by its number
// and the inode number of its /proc entry. The entry keeps its inode while the process lives, and
// a process that takes a freed number is given a new entry: a reused number is never taken for
// the kernel thread that had it. A kernel thread never comes to run a program, nor a program to
// be a kernel thread. Safe to use from several threads.

#include <QtGlobal>

#include <sys/types.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace tavrin {

class KernelThreads final {
public:
    // A process as the listing of /proc names it.
    struct Listed {
        qint32 pid = 0;
        ino64_t entry = 0;
        bool operator==(const Listed&) const = default;
    };
    enum class Known { kernelThread, program, unknown };

    // What is known of each listed process, in their order. What was known of a process that is
    // no longer listed, or listed with another entry, is forgotten.
    std::vector<Known> sift(const std::vector<Listed>& listed);
    // Remembers whether the process is a kernel thread.
    void note(const Listed& process, bool kernelThread);

    // The memory the in-use checks of this program share.
    static KernelThreads& shared();

private:
    struct Memory {
        ino64_t entry = 0;
        bool kernelThread = false;
    };

    std::mutex m_lock;
    std::unordered_map<qint32, Memory> m_known;
};

} // namespace tavrin
