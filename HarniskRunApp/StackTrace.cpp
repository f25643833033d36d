/*
 * Captures the calling thread's stack as text and filters such text down to its non-blank lines.
 * Both filters share one helper and differ only in what counts as blank.
 */
#include "HarniskRunApp/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace tavrin::runapp {

namespace {

template <typename IsBlank>
QStringList linesWithContent(const QString& stackText, IsBlank isBlank)
{
    QStringList kept;
    for (const QString& line : stackText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!std::all_of(line.cbegin(), line.cend(), isBlank))
            kept << line;
    return kept;
}

} // namespace

QString currentStackText()
{
    void* frames[maxStackFrames];
    const int count = backtrace(frames, maxStackFrames);
    // One malloc'd block holds the pointers and the strings, so a single free releases it all. It
    // is null on failure, which yields an empty text.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromLocal8Bit(symbols.get()[i]);
    return lines.join(QLatin1Char('\n'));
}

QStringList keptStackLines(const QString& stackText)
{
    return linesWithContent(stackText, [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

// A line of nothing but no-break spaces is dropped here yet kept by keptStackLines(). Widening or
// narrowing this test changes which lines are hashed, and so the hashes.
QStringList hashedStackLines(const QString& stackText)
{
    return linesWithContent(stackText,
                            [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; });
}

} // namespace tavrin::runapp
