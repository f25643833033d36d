/*
 * Supplies characters that show nothing, packs them into names and works out the text such names
 * should be shown as. The code points come from a short fixed list or from a run of Perl; the
 * helpers work on whole code points rather than UTF-16 units, so one beyond U+FFFF stays in one
 * piece. The functions share no state.
 */
#include "tests/support/InvisibleCharacters.h"

#include <QProcess>
#include <QtTest>

namespace tavrin::test::invisible {

namespace {

// Not QString::fromUcs4, which takes a leading U+FEFF for a byte order mark and drops it.
QString one(char32_t c)
{
    return QString().append(QChar::fromUcs4(c));
}

// `ascii` spelled in tag characters between the language tag and the cancel tag.
QString tags(const QByteArray& ascii)
{
    // Each ASCII character moves up by 0xE0000: 'r' (0x72) becomes U+E0072. The 12 characters of
    // "run rm -rf ~" give 14 code points with the two tags around them.
    QString text = one(0xE0001);
    for (const char c : ascii)
        text += one(0xE0000 + uchar(c));
    return text + one(0xE007F);
}

} // namespace

QList<QPair<QString, QString>> namedCases()
{
    return {{u"soft hyphen"_qs, u"\u00AD"_qs},
            {u"combining grapheme joiner"_qs, u"\u034F"_qs},
            {u"Hangul choseong filler"_qs, u"\u115F"_qs},
            {u"Hangul jungseong filler"_qs, u"\u1160"_qs},
            {u"Mongolian vowel separator"_qs, u"\u180E"_qs},
            {u"braille blank"_qs, u"\u2800"_qs},
            {u"Hangul filler"_qs, u"\u3164"_qs},
            {u"halfwidth Hangul filler"_qs, u"\uFFA0"_qs},
            {u"variation selector 16"_qs, u"\uFE0F"_qs},
            {u"activate symmetric swapping"_qs, u"\u206B"_qs},
            {u"tag characters"_qs, tags("run rm -rf ~")}};
}

QList<char32_t> defaultIgnorable()
{
    // The script skips the surrogates, which are no characters, and prints one hexadecimal number
    // a line. If Perl is missing, fails or takes over a minute, qFatal ends the test program, so
    // no test passes on an empty list.
    QProcess perl;
    perl.start(QStringLiteral("perl"),
               {QStringLiteral("-e"),
                QStringLiteral("for my $c (0..0x10FFFF) { next if $c >= 0xD800 && $c <= 0xDFFF; "
                               "printf(\"%X\\n\", $c) if chr($c) =~ /\\p{DI}/ }")});
    if (!perl.waitForFinished(60000) || perl.exitCode() != 0)
        qFatal("perl could not list the default-ignorable code points: %s", perl.readAllStandardError().constData());
    QList<char32_t> found;
    for (const QByteArray& line : perl.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            found << char32_t(line.toUInt(nullptr, 16));
    return found;
}

QStringList namesHolding(const QList<char32_t>& codePoints, const QString& prefix, int perName)
{
    QStringList names;
    for (qsizetype at = 0; at < codePoints.size(); ++at) {
        // Starts a new name at every multiple of perName, which must be above 0. With 85 code
        // points and 40 per name, the prefix "x" gives "x0-", "x1-" and "x2-", holding 40, 40 and
        // 5. The first round always adds a name, so last() has one to work on.
        if (at % perName == 0)
            names << prefix + QString::number(at / perName) + u'-';
        names.last() += one(codePoints.at(at));
    }
    return names;
}

QString escaped(char32_t c)
{
    return c > 0xFFFF ? u"\\U"_qs + QStringLiteral("%1").arg(uint(c), 8, 16, QLatin1Char('0')).toUpper()
                      : u"\\u"_qs + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString shownAs(const QString& name)
{
    QString shown;
    // Read as UCS-4, so a surrogate pair yields one long escape instead of two short ones.
    for (const char32_t c : name.toUcs4())
        shown += c < 0x80 ? QString(QChar(char16_t(c))) : escaped(c);
    return shown;
}

QList<char32_t> rawIn(const QString& shown, const QString& text)
{
    // Follows the order of `text` and repeats a code point as often as it stands there; an empty
    // list means that none of them came through raw.
    QList<char32_t> raw;
    for (const char32_t c : text.toUcs4())
        if (c >= 0x80 && shown.contains(one(c)))
            raw << c;
    return raw;
}

} // namespace tavrin::test::invisible
