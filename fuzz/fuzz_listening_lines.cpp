// The sweep's readers of who listens where: ss's lines, whose process names any program sets,
// and the kernel's socket tables and descriptor links. An owner is only ever a pid field of the
// text and an inode an "ino:" word; ports and inodes are the ones the text gives.

#include "Tavrin/Hygiene/ListeningTable.h"
#include "Tavrin/Hygiene/SocketInodes.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool ascendingPorts(const QList<int>& ports)
{
    return std::adjacent_find(ports.begin(), ports.end(), [](int a, int b) { return a >= b; }) == ports.end()
        && std::all_of(ports.begin(), ports.end(), [](int port) { return port > 0 && port <= 65535; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const Abraeumer::ListeningTable table = Abraeumer::ListeningTable::parse(text);
    check(ascendingPorts(table.unsure));
    for (auto it = table.ports.cbegin(); it != table.ports.cend(); ++it) {
        check(it.key() > 0 && ascendingPorts(it.value()) && !it.value().isEmpty());
        check(text.contains(QStringLiteral(",pid=") + QString::number(it.key()) + QStringLiteral(",fd=")));
    }
    for (auto it = table.inodes.cbegin(); it != table.inodes.cend(); ++it) {
        check(it.key() > 0 && it.key() <= 65535 && !it.value().isEmpty());
        for (const quint64 inode : it.value())
            check(inode > 0 && text.contains(QStringLiteral("ino:") + QString::number(inode)));
    }
    const QHash<int, SocketInodes::Inodes> sockets = SocketInodes::parseTable(bytes);
    for (auto it = sockets.cbegin(); it != sockets.cend(); ++it)
        check(it.key() > 0 && it.key() <= 0xFFFF && !it.value().isEmpty() && !it.value().contains(0));
    const quint64 inode = SocketInodes::socketOf(bytes);
    check(inode == 0 || bytes.startsWith("socket:["));
    return 0;
}
