/*
 * Records a crash from inside the process that is dying. setup() must come first: it copies the
 * path into a static array and does the allocating work early, and until it has succeeded
 * appendRecord() writes nothing. After installHandlers(), both ways of dying end in
 * appendRecord(), which composes header, frames and separator in one shared buffer and writes them
 * out. The threads share that buffer through a flag; one that cannot get it writes its record
 * piece by piece instead.
 */
#include "HarniskRunApp/CrashFile.h"

#include "HarniskRunApp/StackTrace.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"
#include "common/SignalNames.h"

#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace tavrin::runapp::crashfile {

namespace {

constexpr int fatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// Written by setup() before the handlers are installed, only read by them.
char crashPath[4096];
// Set only after crashPath is filled, so a thread that reads true here also sees the whole path.
std::atomic<bool> havePath{false};

// One record is composed here; a second dying thread waits for it, briefly.
char recordBuffer[64 * 1024];
std::atomic_flag recordBufferBusy = ATOMIC_FLAG_INIT;

// There is one such stack, for the thread that calls setup(); on a thread without an alternate
// stack the handlers run on its ordinary one.
alignas(16) char alternateStack[64 * 1024];

// The exception's text, composed by the terminate handler before it writes.
char exceptionMessage[4096];

// Appends to a fixed buffer, cutting what does not fit; keeps room for the record's separator.
struct Buffer {
    // Must be at least the longest separator, "\n---\n" with 5 bytes, because appendSeparator()
    // copies without checking the room.
    static constexpr std::size_t separatorRoom = 8;

    char* data;
    std::size_t capacity;
    std::size_t length = 0;
    bool framesWritten = false;

    // The subtraction is unsigned and holds only while length stays within capacity -
    // separatorRoom. append() keeps to that; the separator may go past it, so it has to be the
    // last thing added.
    std::size_t room() const { return capacity - separatorRoom - length; }
    void append(const char* text, std::size_t count)
    {
        count = std::min(count, room());
        std::memcpy(data + length, text, count);
        length += count;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void appendSeparator()
    {
        // The frames end in a line feed; an empty stack still gets the header's own one.
        const char* separator = length > 0 && data[length - 1] == '\n' && framesWritten ? "---\n" : "\n---\n";
        const std::size_t count = std::strlen(separator);
        std::memcpy(data + length, separator, count);
        length += count;
    }
};

void appendHeader(Buffer& buffer, const char* type, const char* message)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char time[timeTextLength];
    formatUtcTime(now.tv_sec, time);
    buffer.append("[");
    buffer.append(time, timeTextLength);
    buffer.append("] [");
    buffer.append(type);
    buffer.append("] ");
    buffer.append(message);
    buffer.append("\n");
}

// Fills the text from its end, since the number of digits is not known beforehand: 0x4a1 is stored
// as line feed, '1', 'a', '4', 'x', '0' from right to left. The do-while gives a null frame its
// one digit, "0x0".
void appendHexFrame(Buffer& buffer, const void* frame)
{
    char text[2 + 2 * sizeof(void*) + 1];
    auto value = reinterpret_cast<std::uintptr_t>(frame);
    std::size_t at = sizeof text;
    text[--at] = '\n';
    do {
        text[--at] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    text[--at] = 'x';
    text[--at] = '0';
    buffer.append(text + at, sizeof text - at);
}

// The frames as backtrace_symbols_fd() names them, passed through a pipe into the buffer
// (backtrace_symbols() would allocate); bare addresses when no pipe can be had.
void appendFrames(Buffer& buffer)
{
    void* frames[maxStackFrames];
    const int count = backtrace(frames, maxStackFrames);
    if (count <= 0)
        return;
    const std::size_t before = buffer.length;
    int pipeEnds[2];
    // The same thread first fills the pipe and then drains it, so a blocking write to a full pipe
    // would wait forever. With O_NONBLOCK that write fails instead, and frames beyond the pipe's
    // capacity are left out.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        for (int i = 0; i < count; ++i)
            appendHexFrame(buffer, frames[i]);
        buffer.framesWritten = buffer.length > before;
        return;
    }
    backtrace_symbols_fd(frames, count, pipeEnds[1]);
    close(pipeEnds[1]);
    // Ends when the buffer is full, at the end of the pipe's data or on a read error; what was
    // read until then stays in the record.
    while (buffer.room() > 0) {
        const ssize_t got = read(pipeEnds[0], buffer.data + buffer.length, buffer.room());
        if (got <= 0)
            break;
        buffer.length += std::size_t(got);
    }
    close(pipeEnds[0]);
    buffer.framesWritten = buffer.length > before;
}

// write() may take only part of the data, so the loop goes on from where it stopped. An error or a
// count of zero ends it without a report to the caller.
void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= std::size_t(written);
    }
}

// Tries 1000 times with a pause of 1 ms, so it gives up after about a second. The limit matters
// when this very thread was interrupted while holding the flag: it would otherwise wait for
// itself.
bool takeRecordBuffer()
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!recordBufferBusy.test_and_set(std::memory_order_acquire))
            return true;
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// Without the shared buffer (another thread holds it too long, or this thread crashed while
// writing) the record goes out in pieces.
void appendRecordInPieces(int fd, const char* type, const char* message)
{
    char header[2048];
    Buffer buffer{header, sizeof header};
    appendHeader(buffer, type, message);
    writeAll(fd, buffer.data, buffer.length);
    void* frames[maxStackFrames];
    const int count = backtrace(frames, maxStackFrames);
    if (count > 0)
        backtrace_symbols_fd(frames, count, fd);
    // With frames the last one has already ended its line, so four bytes suffice; without any, the
    // five-byte form adds the line feed.
    writeAll(fd, count > 0 ? "---\n" : "\n---\n", count > 0 ? 4 : 5);
}

void onSignal(int signal)
{
    appendRecord("Signal", signalName(signal));
    // The default action must be back before raise(), or the handler would be entered again. The
    // signal is blocked while its own handler runs, so the raised one is delivered on return and
    // the process ends with the original signal as its cause.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(signal, &defaults, nullptr);
    raise(signal);
}

// Appends at `at` and moves it on, cutting the text so that the terminating zero still fits. `at`
// must be below capacity on entry, or the unsigned subtraction wraps; each call leaves it so for
// the next.
void copyText(char* out, std::size_t capacity, std::size_t& at, const char* text)
{
    const std::size_t count = std::min(std::strlen(text), capacity - 1 - at);
    std::memcpy(out + at, text, count);
    at += count;
    out[at] = '\0';
}

// Builds "type: reason". Rethrowing is the way to reach what(); for a std::exception, typeid then
// names the dynamic type. A thrown int gives "int: Unknown reason", and a terminate without an
// exception gives "std::terminate: Unknown reason".
void composeExceptionMessage()
{
    const char* reason = nullptr;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            type = &typeid(error);
            reason = error.what();
        } catch (...) {
        }
    }
    int status = 0;
    // The readable name comes from malloc() and is freed below; null means the name could not be
    // demangled, and the raw one is used.
    char* readable = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
    std::size_t at = 0;
    exceptionMessage[0] = '\0';
    copyText(exceptionMessage, sizeof exceptionMessage, at,
             readable ? readable : (type ? type->name() : "std::terminate"));
    copyText(exceptionMessage, sizeof exceptionMessage, at, ": ");
    copyText(exceptionMessage, sizeof exceptionMessage, at, reason ? reason : "Unknown reason");
    std::free(readable);
}

// appendRecord() has given the shared buffer back before abort() raises SIGABRT, so the signal's
// record does not find it held by this thread.
[[noreturn]] void onTerminate()
{
    composeExceptionMessage();
    appendRecord("Exception", exceptionMessage);
    std::abort();
}

void giveThreadAlternateStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return; // someone (a sanitizer) already gave it one
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
}

} // namespace

void setup(const QString& path)
{
    locations::ensureDir(QFileInfo(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(path);
    // Stays false while the path is being replaced and when it is too long. The longest that fits
    // is 4095 bytes, as the terminating zero needs the last one.
    havePath.store(false);
    if (std::size_t(encoded.size()) >= sizeof crashPath)
        return;
    std::memcpy(crashPath, encoded.constData(), std::size_t(encoded.size()) + 1);
    havePath.store(true);
    // The first backtrace() loads the unwinder, which allocates: not inside a handler.
    void* frame[1];
    backtrace(frame, 1);
    giveThreadAlternateStack();
}

std::optional<QString> path()
{
    if (!havePath.load())
        return std::nullopt;
    return QFile::decodeName(crashPath);
}

void installHandlers()
{
    std::set_terminate(&onTerminate);
    for (const int signal : fatalSignals) {
        struct sigaction action {};
        action.sa_handler = &onSignal;
        // After a stack overflow the ordinary stack has no room for the handler's own frame, so it
        // must run on the alternate one.
        action.sa_flags = SA_ONSTACK;
        // No other signal is blocked, so a different fatal signal can interrupt a handler that is
        // writing; its record then goes out in pieces after the wait.
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void appendRecord(const char* type, const char* message) noexcept
{
    if (!havePath.load())
        return;
    // Never through a link planted at the crash file's name, and never blocking on a FIFO there.
    const int fd = files::openForAppending(crashPath, 0600);
    if (fd < 0)
        return;
    if (takeRecordBuffer()) {
        Buffer buffer{recordBuffer, sizeof recordBuffer};
        appendHeader(buffer, type, message);
        appendFrames(buffer);
        buffer.appendSeparator();
        writeAll(fd, buffer.data, buffer.length);
        // Released only after the write, since another thread would otherwise compose its record
        // over bytes still being written.
        recordBufferBusy.clear(std::memory_order_release);
    } else {
        appendRecordInPieces(fd, type, message);
    }
    close(fd);
}

const char* signalName(int signal) noexcept
{
    const char* name = fatalSignalName(signal);
    return name ? name : "SIGNAL";
}

void formatUtcTime(std::time_t seconds, char* out) noexcept
{
    // Days to a civil date without the C library's time zone machinery (not signal-safe).
    const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The day is rounded down, not towards zero, so this stays within 0 to 86399 before 1970 too:
    // -1 second is day -1, second 86399.
    const long long secondOfDay = seconds - days * 86400;
    // Counts days from 1 March of year 0, which puts the leap day at the end of each counted year.
    // 2026-01-31 is day 20484 since 1970, hence z = 739952.
    const long long z = days + 719468;
    // An era is 400 years or 146097 days, after which the calendar repeats. For z = 739952 it is
    // 5, with dayOfEra 9467, yearOfEra 25 and dayOfYear 336.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them from there make 153 days. Day 336 gives
    // monthIndex 10, day 336 - 306 + 1 = 31 and month 1.
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February belong to the counted year that began the March before, so they add
    // one: 25 + 5 * 400 + 1 = 2026.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    auto put = [out](int at, long long value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    out[4] = '-';
    put(5, month, 2);
    out[7] = '-';
    put(8, day, 2);
    out[10] = 'T';
    put(11, secondOfDay / 3600, 2);
    out[13] = ':';
    put(14, secondOfDay / 60 % 60, 2);
    out[16] = ':';
    put(17, secondOfDay % 60, 2);
    out[19] = 'Z';
}

} // namespace tavrin::runapp::crashfile
