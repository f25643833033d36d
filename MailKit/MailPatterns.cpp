/*
 * Compiles the fixed patterns of the mail library and searches texts with them.
 * compileMailPattern() does the work, and its case-insensitive sibling only adds an option.
 */
#include "MailKit/MailPatterns.h"

#include <QtGlobal>

namespace tavrin::mail {

QString asciiWordBoundary()
{
    return QStringLiteral("(?:(?<![A-Za-z0-9_])(?=[A-Za-z0-9_])|(?<=[A-Za-z0-9_])(?![A-Za-z0-9_]))");
}

QRegularExpression compileMailPattern(const QString& pattern, QRegularExpression::PatternOptions options)
{
    QString text = pattern;
    // With Unicode properties on, the built-in boundary would count ä as a word character. After
    // the replacement, "\bab\b" is found in "äab".
    text.replace(QStringLiteral("\\b"), asciiWordBoundary());
    QRegularExpression compiled(text, options | QRegularExpression::UseUnicodePropertiesOption);
    // The message shows the pattern as the caller wrote it, not the expanded text.
    if (!compiled.isValid())
        qFatal("Mail pattern does not compile: %s (%s)", qPrintable(pattern), qPrintable(compiled.errorString()));
    compiled.optimize();
    return compiled;
}

QRegularExpression compileMailPatternIgnoringCase(const QString& pattern)
{
    return compileMailPattern(pattern, QRegularExpression::CaseInsensitiveOption);
}

bool foundIn(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

} // namespace tavrin::mail
