// A process's files in /proc, whose contents any program partly chooses (its name, its
// arguments): the first byte picks the stat line, the status file or the command line, each
// through the reader that the load watch, the process stop and the session watch use. A stat
// line read has the name between its first "(" and its last ")", and a command line's program
// is a file name.

#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "common/ProcFields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

void statLine(const QByteArray& bytes)
{
    const std::optional<LoadWatch::Reading> reading = LoadWatch::parseStat(bytes);
    if (!reading)
        return;
    const qsizetype open = bytes.indexOf('(');
    const qsizetype close = bytes.lastIndexOf(')');
    if (reading->name != QString::fromUtf8(bytes.mid(open + 1, close - open - 1)))
        std::abort(); // a process taken for another by its name
}

void commandLine(const QByteArray& bytes)
{
    const QString command = ProcFields::commandLine(bytes);
    if (command.contains(QChar(0)))
        std::abort(); // an argument boundary left in the shown text
    if (const std::optional<QString> label = LoadWatch::parentLabel(command); label && label->contains(u'/'))
        std::abort();
    SessionWatch::toolOf(ProcFields::firstArgument(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        statLine(bytes);
        break;
    case 1:
        ProcFields::realUid(bytes);
        break;
    default:
        commandLine(bytes);
        break;
    }
    return 0;
}
