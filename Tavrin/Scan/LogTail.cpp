#include "Tavrin/Scan/LogTail.h"

#include "common/BoundedRead.h"
#include "common/RunOnIoPool.h"

namespace tavrin::LogTail {

namespace {

// The tail starts inside the file: its first line is only the end of one, unless the whole
// tail is a single line, whose cut-off UTF-8 sequence at the front is dropped instead.
QByteArray fromFirstWholeLine(const QByteArray& tail)
{
    const qsizetype lineFeed = tail.indexOf('\n');
    if (lineFeed >= 0)
        return tail.mid(lineFeed + 1);
    qsizetype start = 0;
    while (start < tail.size() && (uchar(tail[start]) & 0xC0) == 0x80)
        ++start;
    return tail.mid(start);
}

} // namespace

QString unreadable()
{
    return QStringLiteral("(empty)");
}

QStringList read(const QString& path)
{
    const files::BoundedRead tail = files::readTail(path, tailBytes);
    if (!tail.bytes)
        return {unreadable()};
    QByteArray bytes = *tail.bytes;
    if (tail.cut)
        bytes = fromFirstWholeLine(bytes);
    const QStringList all = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(0, all.size() - pieces); i < all.size(); ++i) {
        if (!all[i].isEmpty())
            lines << all[i];
    }
    return lines;
}

QCoro::Task<QStringList> load(QString path, Reader reader)
{
    const std::function<QStringList()> job = [path = std::move(path), reader = std::move(reader)] {
        return reader(path);
    };
    co_return co_await runOnIoPool(job);
}

} // namespace tavrin::LogTail
