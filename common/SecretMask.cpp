#include "common/SecretMask.h"

#include "common/Text.h"

#include <QRegularExpression>

#include <array>

namespace tavrin::secretMask {

namespace {

const QString mask = QStringLiteral("***");

struct Shape {
    QRegularExpression pattern;
    QString replacement;
};

QRegularExpression compiled(const QString& pattern)
{
    QRegularExpression expression(pattern);
    expression.optimize();
    return expression;
}

// A token starts where no letter, digit, "_" or "-" comes before it. The runs are possessive,
// so that a long run of token characters costs one pass however it ends.
const std::array<Shape, 11>& shapes()
{
    static const std::array<Shape, 11> all{{
        // First the block, whose lines may hold anything below: one cut short runs to the end.
        {compiled(QStringLiteral("-----BEGIN ((?:[A-Z0-9]{1,20} ){0,4})PRIVATE KEY-----"
                                 "[\\s\\S]*?(?:-----END \\1PRIVATE KEY-----|\\z)")),
         QStringLiteral("-----BEGIN \\1PRIVATE KEY-----\n***\n-----END \\1PRIVATE KEY-----")},
        {compiled(QStringLiteral("(?i)\\b([a-z][a-z0-9+.-]*+://)([^\\s:/?#@]++):[^\\s/?#@]++@")),
         QStringLiteral("\\1\\2:***@")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(gh[pousr]_)[A-Za-z0-9]{36,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(github_pat_)[A-Za-z0-9_]{22,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(sk-)(?:ant-|proj-)?[A-Za-z0-9_-]{20,}+")),
         QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(glpat-)[A-Za-z0-9_-]{20,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(xox[abpr]-)[A-Za-z0-9-]{10,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(AKIA|ASIA)[A-Z0-9]{16}(?![A-Za-z0-9])")),
         QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])(AIza)[A-Za-z0-9_-]{35,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])([sr]k_live_)[A-Za-z0-9]{10,}+")), QStringLiteral("\\1***")},
        {compiled(QStringLiteral("(?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]{8,}+\\.eyJ[A-Za-z0-9_-]{8,}+\\.[A-Za-z0-9_-]*+")),
         QStringLiteral("eyJ***")},
    }};
    return all;
}

// A key, in quotes or not, and its sign, where a value follows on the same line: 2 the key.
// The value is not part of the match, so that passing over a key costs no more than the key.
const QRegularExpression& assignment()
{
    static const QRegularExpression pattern = compiled(
        QStringLiteral("(?<![\\w.-])([\"']?)([\\w.-]++)\\1[ \\t]*+[:=][ \\t]*+(?=\\S)"));
    return pattern;
}

// A secret's word as one part of a key name: nothing but a separator may follow it.
bool namesSecret(QStringView key)
{
    static const QRegularExpression word = compiled(
        QStringLiteral("(?i)(?:token|secret|passw(?:or)?d|api[_-]?key|private[_-]?key|access[_-]?key|credentials?"
                       "|authorization)(?:[_.-]|$)"));
    return word.match(key.toString()).hasMatch();
}

// Each value of a key that names a secret, to the end of its line; a later key on a line whose
// value is masked is part of that value. One pass over the candidates: a match from an offset
// would read the whole text again each time.
QString withAssignmentsMasked(const QString& text)
{
    QString result;
    qsizetype copied = 0;
    bool masking = false;
    QRegularExpressionMatchIterator candidates = assignment().globalMatch(text);
    while (candidates.hasNext()) {
        const QRegularExpressionMatch match = candidates.next();
        if (match.capturedStart(0) < copied || !namesSecret(match.capturedView(2)))
            continue;
        const qsizetype lineEnd = text.indexOf(u'\n', match.capturedEnd(0));
        result += QStringView(text).sliced(copied, match.capturedEnd(0) - copied);
        result += mask;
        copied = lineEnd < 0 ? text.size() : lineEnd;
        masking = true;
    }
    if (!masking)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

// The spellings one character of a secret takes where it comes back: itself in either case,
// percent-encoded, or escaped in a JSON string (hex digits in either case, by the pattern's own
// case-insensitivity).
QString spellingsOf(char32_t character)
{
    const QString itself = QString::fromUcs4(&character, 1);
    QStringList spellings{QRegularExpression::escape(itself)};
    const QByteArray utf8 = itself.toUtf8();
    QString percent;
    for (const char byte : utf8)
        percent += u'%' + QString::number(quint8(byte), 16).rightJustified(2, u'0');
    spellings << percent;
    QString json;
    for (const QChar unit : itself)
        json += QStringLiteral("\\\\u") + QString::number(unit.unicode(), 16).rightJustified(4, u'0');
    spellings << json;
    if (character == u'"' || character == u'\\' || character == u'/')
        spellings << QStringLiteral("\\\\") + QRegularExpression::escape(itself);
    return QStringLiteral("(?:") + spellings.join(u'|') + u')';
}

// A secret as the exchange sent it and as it comes back: in any case, percent-encoded, escaped
// in JSON, or wrapped over lines (a line break, raw or escaped, with its indent, between any
// two of its characters).
QRegularExpression echoesOf(const QString& secret)
{
    static const QString wrap = QStringLiteral("(?:[ \\t]*+(?:\\r?\\n|\\\\r\\\\n|\\\\n)[ \\t]*+)?");
    QStringList characters;
    for (const char32_t character : secret.toUcs4())
        characters << spellingsOf(character);
    return compiled(QStringLiteral("(?i)") + characters.join(wrap));
}

} // namespace

QString masked(const QString& text)
{
    QString result = text;
    for (const Shape& shape : shapes())
        result.replace(shape.pattern, shape.replacement);
    return withAssignmentsMasked(result);
}

QString maskedKnown(const QString& text, const QStringList& known)
{
    QString result = text;
    for (const QString& secret : known)
        if (!secret.isEmpty())
            result.replace(echoesOf(secret), mask);
    return result;
}

QString masked(const QString& text, const QStringList& known)
{
    return masked(maskedKnown(text, known));
}

QString maskedHead(const QString& text, qsizetype count, const QStringList& known)
{
    return masked(text.left(4 * count + 512), known);
}

QString excerpt(const QString& text, qsizetype count, const QStringList& known)
{
    return text::cut(maskedHead(text, count, known).simplified(), count);
}

bool holdsSecret(const QString& text)
{
    return masked(text) != text;
}

} // namespace tavrin::secretMask
