/*
 * Decodes the whole log before cutting it into records, so a decoding error yields no list at all
 * rather than a partial one.
 */
#include "QuillonKit/Crash/CrashLogLines.h"

#include <QStringDecoder>
#include <QStringList>

namespace tavrin::quillon {

std::optional<std::vector<CrashLogLine>> parseCrashLog(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    std::vector<CrashLogLine> lines;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        // "a\tb\tc" gives summary "a" and details "b\tc".
        lines.push_back(tab < 0 ? CrashLogLine{line, {}} : CrashLogLine{line.left(tab), line.mid(tab + 1)});
    }
    return lines;
}

} // namespace tavrin::quillon
