/*
 * Writes one line about a fatal signal from inside the signal handler, then lets the signal take
 * effect under the action that was there before. Installation does in advance what a handler
 * should not: it records the loaded images and makes a first backtrace() call. On a signal the
 * handler writes header, frames and images in that order, collecting bytes in gLine. putAddress()
 * marks the images it names and writeImages() lists the marked ones, so the images must come last.
 * gRecording keeps a second crashing thread out of the shared buffers.
 */
#include "QuillonKit/Crash/CrashSignalWriter.h"

#include "common/SignalNames.h"

#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr int fatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP};
constexpr std::size_t maxImages = 4096;
constexpr std::size_t maxFrames = 64;
constexpr std::size_t lineSize = 2048;
constexpr std::size_t pathSize = 256;
constexpr std::size_t idSize = 16;

struct Image {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char path[pathSize] = {};
    unsigned char buildId[idSize] = {};
    bool used = false;
};

int gFD = -1;
// Indexed by signal number. Linux numbers them 1 to 64, so slot 0 stays unused.
struct sigaction gPrevious[65];
std::atomic<bool> gRecording{false};
std::atomic<bool> gInstalled{false};
void* gFrames[maxFrames + 8];
char gLine[lineSize];
std::size_t gLineLength = 0;
Image gImages[maxImages];
std::atomic<std::size_t> gImageCount{0};

// ---- Images, recorded at installation (the loader's lock is no place for a signal handler).

void copyPath(char* out, const char* path)
{
    std::size_t n = 0;
    // Keeps the last byte for the terminator, so at most 255 characters are copied. A null or
    // empty path becomes "?" below.
    for (; path && path[n] && n + 1 < pathSize; ++n)
        out[n] = path[n];
    out[n] = '\0';
    if (n == 0) {
        out[0] = '?';
        out[1] = '\0';
    }
}

void readBuildId(const dl_phdr_info* info, Image& image)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
        const unsigned char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const unsigned char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to a multiple of 4: a size of 5 takes up 8
            // bytes.
            const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (desc + note->n_descsz > end)
                break;
            // The name size counts the terminating zero, hence 4 for "GNU".
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                // A 20-byte id is cut to its first 16 bytes; a shorter one leaves zeros at the
                // end.
                std::memcpy(image.buildId, desc, note->n_descsz < idSize ? note->n_descsz : idSize);
                return;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
}

int recordImage(dl_phdr_info* info, std::size_t, void*)
{
    const std::size_t count = gImageCount.load(std::memory_order_relaxed);
    // A non-zero return ends dl_iterate_phdr(), so a full table stops the walk.
    if (count >= maxImages)
        return 1;
    Image& image = gImages[count];
    image = Image{};
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        // The range spans all loadable segments, gaps included: at load address 0x1000, segments
        // at 0x0 (size 0x200) and 0x3000 (size 0x100) give 0x1000 to 0x4100.
        low = std::min<std::uintptr_t>(low, info->dlpi_addr + header.p_vaddr);
        high = std::max<std::uintptr_t>(high, info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    // No loadable segment: the count is not raised, so the next object reuses this slot.
    if (high == 0)
        return 0;
    image.start = low;
    image.end = high;
    if (info->dlpi_name && info->dlpi_name[0]) {
        copyPath(image.path, info->dlpi_name);
    } else {
        // The loader gives the main program an empty name. readlink() adds no terminator, so one
        // byte is held back for it; a failure leaves the path empty, which copyPath() turns into
        // "?".
        char self[pathSize];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        self[n > 0 ? n : 0] = '\0';
        copyPath(image.path, self);
    }
    readBuildId(info, image);
    // Raised only once the entry is complete. The release pairs with the acquire loads, so a
    // handler sees finished entries.
    gImageCount.store(count + 1, std::memory_order_release);
    return 0;
}

// ---- Writing, with static storage and write(2) only.

void flushLine()
{
    // write() may take just part of the buffer, so the loop goes on from `done`. An interrupted
    // call is repeated; on another failure the rest is dropped, so that the handler cannot loop
    // forever.
    std::size_t done = 0;
    while (done < gLineLength) {
        const ssize_t n = write(gFD, gLine + done, gLineLength - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    gLineLength = 0;
}

void putByte(char byte)
{
    // A record may exceed 2048 bytes; it then reaches the file in several writes.
    if (gLineLength == lineSize)
        flushLine();
    gLine[gLineLength++] = byte;
}

void putString(const char* text)
{
    for (; *text; ++text)
        putByte(*text == '\t' || *text == '\n' ? ' ' : *text);
}

void putDecimal(long long n)
{
    char digits[24];
    int count = 0;
    // Negating as unsigned also works for the smallest long long, whose positive counterpart does
    // not fit the signed type.
    unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                         : static_cast<unsigned long long>(n);
    do {
        // Digits come out lowest first and are printed from the end: -42 stores '2', '4' and
        // prints "-42".
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0)
        putByte('-');
    while (count > 0)
        putByte(digits[--count]);
}

void putHex(std::uintptr_t n)
{
    char digits[2 * sizeof n];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[n & 0xF];
        n >>= 4;
    } while (n != 0);
    putString("0x");
    while (count > 0)
        putByte(digits[--count]);
}

const char* lastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void putAddress(std::uintptr_t address)
{
    const std::size_t count = gImageCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        Image& image = gImages[i];
        // `end` is exclusive. For an image libx.so starting at 0x7000, address 0x7a10 prints
        // "libx.so +0xa10", an offset that stays the same wherever the image is loaded.
        if (image.start <= address && address < image.end) {
            image.used = true;
            putString(lastComponent(image.path));
            putString(" +");
            putHex(address - image.start);
            return;
        }
    }
    putString("? ");
    putHex(address);
}

void putBuildId(const unsigned char* id)
{
    for (std::size_t i = 0; i < idSize; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the UUID grouping of 8-4-4-4-12 hex digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            putByte('-');
        putByte("0123456789ABCDEF"[id[i] >> 4]);
        putByte("0123456789ABCDEF"[id[i] & 0xF]);
    }
}

void putSeparator()
{
    putString(" \xe2\x8f\x8e "); // " ⏎ "
}

struct Registers {
    std::uintptr_t pc = 0;
    // Filled on aarch64 only. Where it stays 0, writeFrames() leaves out the "lr" part.
    std::uintptr_t lr = 0;
};

Registers registersOf(void* context)
{
    Registers registers;
    if (!context)
        return registers;
    const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    registers.pc = std::uintptr_t(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    registers.pc = std::uintptr_t(machine->pc);
    registers.lr = std::uintptr_t(machine->regs[30]);
#else
    (void)machine;
#endif
    return registers;
}

bool onMainThread()
{
    // On Linux the main thread's id equals the process id.
    return syscall(SYS_gettid) == getpid();
}

void writeHeader(int signal, const siginfo_t* info, const Registers& registers)
{
    putString("Fatal signal ");
    putDecimal(signal);
    putString(" (");
    putString(tavrin::quillon::crashsignals::signalName(signal));
    putString(")");
    // Ends the summary. It goes through putByte() because putString() would turn the TAB into a
    // space.
    putByte('\t');
    putString(tavrin::quillon::crashsignals::signalName(signal));
    putString(" code ");
    putDecimal(info ? info->si_code : 0);
    putString(" at ");
    putHex(info ? std::uintptr_t(info->si_addr) : 0);
    putString(onMainThread() ? " on the main thread" : " on a background thread");
    putString(", pc ");
    putAddress(registers.pc);
    flushLine(); // this much reaches the file before the stack is walked
}

void writeFrames(const Registers& registers)
{
    // The unwinder was loaded at installation; it steps through the signal frame to the fault.
    const int count = backtrace(gFrames, int(maxFrames + 8));
    // Frames up to and including the faulting pc belong to the handler and the signal frame. With
    // the pc at index 3, printing starts at index 4 as "#1"; if it is not found, all captured
    // frames follow "#0", up to the limit.
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (std::uintptr_t(gFrames[i]) == registers.pc) {
            first = i + 1;
            break;
        }
    }
    // The link register can still name the caller when the pc is a bad address and the stack walk
    // stops early.
    if (registers.lr != 0 && registers.lr != registers.pc) {
        putSeparator();
        putString("lr ");
        putAddress(registers.lr);
    }
    putSeparator();
    putString("#0 ");
    putAddress(registers.pc);
    for (int i = first, n = 1; i < count && n <= int(maxFrames); ++i, ++n) {
        putSeparator();
        putString("#");
        putDecimal(n);
        putString(" ");
        putAddress(std::uintptr_t(gFrames[i]));
    }
}

void writeImages()
{
    const std::size_t count = gImageCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        const Image& image = gImages[i];
        if (!image.used)
            continue;
        putSeparator();
        putString("image ");
        putString(lastComponent(image.path));
        putString(" ");
        putHex(image.start);
        putString(" ");
        putBuildId(image.buildId);
    }
    putByte('\n');
    flushLine();
}

// A fault of the instruction itself happens again when the handler returns, now under the
// replaced action; a signal sent by abort, raise or kill must be sent again.
bool repeatsOnReturn(int signal, const siginfo_t* info)
{
    // The kernel uses positive codes for real faults; kill() gives SI_USER, 0, and raise() gives
    // SI_TKILL, -6.
    if (!info || info->si_code <= 0)
        return false;
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // exchange() returns the old value, so one thread records. The flag is never cleared; a later
    // signal goes straight to the earlier action.
    if (!gRecording.exchange(true)) {
        const Registers registers = registersOf(context);
        writeHeader(signal, info, registers);
        writeFrames(registers);
        writeImages();
    }
    struct sigaction previous = gPrevious[signal];
    // Were the earlier action to ignore the signal, a raised one would have no effect and the
    // process would live on. SA_SIGINFO is tested first because it decides which handler member is
    // valid.
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
        previous.sa_handler = SIG_DFL;
    sigaction(signal, &previous, nullptr);
    errno = savedErrno;
    // The signal is blocked while its handler runs, so the raised one arrives on return, under the
    // action restored above.
    if (!repeatsOnReturn(signal, info))
        raise(signal);
}

} // namespace

extern "C" void qvn_crash_signal_install(int fd)
{
    // A later call changes nothing, not even the descriptor. It also keeps gPrevious from being
    // filled with this handler, which would then hand over to itself.
    if (gInstalled.exchange(true))
        return;
    gFD = fd;
    dl_iterate_phdr(&recordImage, nullptr);
    // The first backtrace() call may load the unwinder and allocate memory, so it is made here
    // rather than in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // Blocks the other fatal signals on this thread as well, so that none interrupts a
    // half-written record.
    for (const int signal : fatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : fatalSignals)
        sigaction(signal, &action, &gPrevious[signal]);
}

namespace tavrin::quillon::crashsignals {

const char* signalName(int signal) noexcept
{
    const char* name = fatalSignalName(signal);
    // Never null, which putString() needs, as it reads through the pointer unchecked.
    return name ? name : "SIG?";
}

std::size_t imageCount() noexcept
{
    return gImageCount.load(std::memory_order_acquire);
}

} // namespace tavrin::quillon::crashsignals
