/*
 * Reads project files under a size cap and cuts their text into lines for the trace scans;
 * fileText builds on fileBytes, so the cap holds for both.
 */
#include "Tavrin/Lifecycle/TraceText.h"
#include "common/BoundedRead.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace tavrin::TraceText {

std::optional<QByteArray> fileBytes(const QString& root, const QString& relative)
{
    return files::readAll(root + QLatin1Char('/') + relative, files::cap::projectFile);
}

std::optional<QString> fileText(const QString& root, const QString& relative)
{
    const auto bytes = fileBytes(root, relative);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(*bytes);
    // The error flag is set by the decoding above, so it can only be asked afterwards.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringList nonEmptyLines(const QString& text)
{
    // For example, "a\r\n\r\nb" gives "a" and "b", while a line of spaces stays.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

QString quoted(const QString& name)
{
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

} // namespace tavrin::TraceText
