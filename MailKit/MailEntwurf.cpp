/*
 * Checks a reply draft and turns it into message bytes. Addresses, subject and body are checked
 * first, in that order, and a refusal throws before any header is put together. Header lines are
 * then collected without line ends, joined with CRLF and followed by the Base64 body. Since header
 * values are written as they stand, each one has to be validated, cleaned or encoded before it
 * gets there.
 */
#include "MailKit/MailEntwurf.h"

#include "MailKit/MailEntwurfProblem.h"
#include "MailKit/MailPatterns.h"
#include "MailKit/MailText.h"
#include "common/Text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimeZone>
#include <QUuid>

namespace tavrin::mail {

namespace {

constexpr qsizetype maxSubject = 200;
constexpr qsizetype maxName = 120;
// 45 bytes become 60 Base64 characters, and with the 12 of the frame around them 72, which stays
// under the 75 that RFC 2047 allows for one word.
constexpr qsizetype maxEncodedWordBytes = 45;
constexpr qsizetype base64LineLength = 76;

const QRegularExpression& adressePattern()
{
    static const QRegularExpression pattern = compileMailPattern(
        QStringLiteral("^[^\\s@,;<>]+@[^\\s@,;<>]+\\.[^\\s@,;<>]+$"));
    return pattern;
}

const QRegularExpression& messageIdPattern()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("^<[^<>\\s]+>$"));
    return pattern;
}

// The whole text matches: a line break anywhere, also at the very end, fails.
bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    const auto match = pattern.match(text);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size()
        && !text.contains(u'\n');
}

bool isPrintableAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

QString encodedWord(const QByteArray& bytes)
{
    return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(bytes.toBase64()) + QStringLiteral("?=");
}

// RFC 2047 words of at most 45 bytes of text, cut between user-perceived characters.
QString encodedWords(const QString& text)
{
    if (isPrintableAscii(text.toUtf8()))
        return text;
    QStringList words;
    QByteArray chunk;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder returns -1 after the last boundary, which ends the loop.
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QByteArray character = QStringView(text).mid(start, end - start).toUtf8();
        // 23 times "ü" are 46 bytes: the first 22 fill one word with 44 bytes and the last one
        // starts the next. Each word decodes on its own, as no character is split.
        if (!chunk.isEmpty() && chunk.size() + character.size() > maxEncodedWordBytes) {
            words.append(encodedWord(chunk));
            chunk.clear();
        }
        chunk += character;
        start = end;
    }
    if (!chunk.isEmpty())
        words.append(encodedWord(chunk));
    // The space after the line break marks a folded header line; readers drop the white space
    // between neighbouring encoded words, so the text joins up again.
    return words.join(QStringLiteral("\r\n "));
}

bool isBarePhraseCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.';
}

QString phrase(const QString& name)
{
    const QString cleaned = sauber(name, maxName);
    if (!isPrintableAscii(cleaned.toUtf8()))
        return encodedWords(cleaned);
    // Anything else in ASCII is quoted: the comma in "Meyer, Jo" would otherwise end the address.
    if (std::all_of(cleaned.begin(), cleaned.end(), isBarePhraseCharacter))
        return cleaned;
    QString escaped = cleaned;
    // Backslashes go first; the other way round, those added in front of quotes would be doubled
    // as well.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString dateHeader(const QDateTime& jetzt)
{
    // The offset is fixed text and holds only because the time is converted to UTC first. The C
    // locale keeps day and month names English, as the header requires.
    return QLocale::c().toString(jetzt.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss '+0000'"));
}

QString messageIdDomain(const QString& address)
{
    const QStringList pieces = address.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("localhost") : pieces.back();
}

QByteArray base64Body(const QString& body)
{
    const QByteArray encoded = body.toUtf8().toBase64();
    QByteArray out;
    // 100 encoded bytes give one line of 76 and one of 24.
    for (qsizetype at = 0; at < encoded.size(); at += base64LineLength) {
        if (at > 0)
            out += "\r\n";
        out += encoded.mid(at, base64LineLength);
    }
    return out + "\r\n";
}

} // namespace

bool MailEntwurf::istAdresse(const QString& text)
{
    return matchesWhole(adressePattern(), text);
}

QByteArray MailEntwurf::roh(const QDateTime& jetzt) const
{
    using Kind = MailEntwurfProblem::Kind;
    if (!istAdresse(an) || !istAdresse(vonAdresse))
        throw MailEntwurfProblem(Kind::adresse);
    const QString subject = sauber(betreff, maxSubject);
    if (subject.isEmpty())
        throw MailEntwurfProblem(Kind::betreff);
    const QString body = text.trimmed();
    // Counted after trimming, so white space around the text does not use up the limit.
    if (body.isEmpty() || text::graphemeCount(body) > maxText)
        throw MailEntwurfProblem(Kind::text);

    const QString name = sauber(vonName, maxName);
    QStringList lines{
        QStringLiteral("Date: ") + dateHeader(jetzt),
        QStringLiteral("From: ")
            + (name.isEmpty() ? vonAdresse : phrase(name) + QStringLiteral(" <") + vonAdresse + u'>'),
        QStringLiteral("To: ") + an,
        QStringLiteral("Subject: ") + encodedWords(subject),
        QStringLiteral("Message-ID: <") + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower() + u'@'
            + messageIdDomain(vonAdresse) + u'>',
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("Content-Type: text/plain; charset=utf-8"),
        QStringLiteral("Content-Transfer-Encoding: base64"),
    };
    // An id that does not match is left out and the draft still goes through; a line break inside
    // one would begin a new header line.
    if (inReplyTo && matchesWhole(messageIdPattern(), *inReplyTo))
        lines.append(QStringLiteral("In-Reply-To: ") + *inReplyTo);
    QStringList validReferences;
    for (const QString& reference : references)
        if (matchesWhole(messageIdPattern(), reference))
            validReferences.append(reference);
    if (!validReferences.isEmpty())
        lines.append(QStringLiteral("References: ") + validReferences.join(u' '));
    // The empty line ends the header.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n\r\n" + base64Body(body);
}

QString antwortBetreff(const QString& betreff)
{
    const QString trimmed = betreff.trimmed();
    const QString lower = trimmed.toLower();
    // "AW: Termin" stays as it is, capitals included, while "Termin" becomes "Re: Termin".
    if (lower.startsWith(u"re:") || lower.startsWith(u"aw:") || lower.startsWith(u"antw:"))
        return trimmed;
    return QStringLiteral("Re: ") + trimmed;
}

} // namespace tavrin::mail
