/*
 * Takes the ten-second averages out of the pressure text and maps them to a level; read fetches
 * the text and hands it to parse.
 */
#include "Tavrin/Disk/MemoryPressure.h"

#include "Tavrin/Platform/ProcText.h"

#include <QRegularExpression>

namespace tavrin::MemoryPressure {

std::optional<DiskLevel> parse(const QString& text)
{
    static const QRegularExpression line(QStringLiteral("^(some|full) avg10=([0-9.]+) "),
                                         QRegularExpression::MultilineOption);
    std::optional<double> some;
    // Stays 0 without a "full" line, so "some" alone then decides.
    double full = 0;
    auto it = line.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        bool ok = false;
        const double share = match.captured(2).toDouble(&ok);
        if (!ok)
            continue;
        if (match.captured(1) == QLatin1String("some"))
            some = share;
        else
            full = share;
    }
    if (!some)
        return std::nullopt;
    // The graver test comes first: some 35 with full 12 is kritisch, some 10 with full 0 is knapp.
    if (full >= 10)
        return DiskLevel::kritisch;
    if (*some >= 10)
        return DiskLevel::knapp;
    return DiskLevel::ok;
}

std::optional<DiskLevel> read(const QString& file)
{
    const std::optional<QByteArray> pressure = ProcText::read(file);
    return pressure ? parse(QString::fromUtf8(*pressure)) : std::nullopt;
}

} // namespace tavrin::MemoryPressure
