#include "keypad-helper/src/HelperMain.h"

#include "keypad-helper/src/LineReader.h"

#include "common/RunnerThread.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace tavrin::keypad {

namespace {

constexpr int brokenOutput = 2;

void writeLine(const QByteArray& line)
{
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, line.constData() + written, std::size_t(line.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            std::_Exit(brokenOutput);
        written += count;
    }
}

} // namespace

int helperMain(KeypadPlatform platform)
{
    OutputLines output(&writeLine);
    LineQueue lines;
    // The reader may sit in a read of standard input when the loop fails; the error path leaves
    // at once rather than wait for it.
    RunnerThread reader([&lines] { readLines(STDIN_FILENO, lines); });
    try {
        HelperLoop(*platform.hid, lines, output, platform.clock).run();
    } catch (const std::exception& failure) {
        output.error(QString::fromUtf8(failure.what()));
        std::_Exit(EXIT_FAILURE);
    }
    return EXIT_SUCCESS;
}

} // namespace tavrin::keypad
