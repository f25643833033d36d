/*
 * Parses a route by trying its forms in turn: plain words, a sender's address, then words that
 * carry an account key and UID. Whatever fits none of them gives an absent result.
 */
#include "Tavrin/Mail/MailSelection.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

// The account key and UID after the word: two pieces between colons, empty ones dropped.
std::optional<std::pair<QString, qint64>> mailOf(const QString& rest)
{
    // Since empty pieces are dropped, "a1b2::42" reads the same as "a1b2:42".
    const QStringList pieces = rest.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Refuses a UID such as " 42", whose space toLongLong would skip; a sign is let through.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (pieces.size() != 2 || !decimal.match(pieces[1]).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 uid = pieces[1].toLongLong(&ok);
    // Digits alone are not enough: a number too large for qint64 fails here.
    if (!ok)
        return std::nullopt;
    return std::pair{pieces[0], uid};
}

} // namespace

std::optional<MailSelection> MailSelection::parse(const QString& route)
{
    const QString prefix = QStringLiteral("mail:");
    if (!route.startsWith(prefix))
        return std::nullopt;
    const QString rest = route.mid(prefix.size());
    using enum Kind;
    const std::pair<const char*, Kind> plain[] = {{"sort", sort}, {"todos", todos}, {"runs", runs}, {"new", compose}};
    // The whole rest must equal the word, so "mail:sort:x" does not match here.
    for (const auto& [word, kind] : plain)
        if (rest == QLatin1String(word))
            return MailSelection{kind, {}, 0, {}};
    // Takes all that follows the five characters of "from:", colons included; the address may be
    // empty.
    if (rest.startsWith(QStringLiteral("from:")))
        return MailSelection{from, {}, 0, rest.mid(5)};
    const std::pair<const char*, Kind> ofMail[] = {{"read:", read},     {"ai:", ai},       {"reply:", reply},
                                                   {"verify:", verify}, {"brain:", brain}, {"callout:", callout}};
    for (const auto& [word, kind] : ofMail) {
        const QString start = QLatin1String(word);
        if (!rest.startsWith(start))
            continue;
        const auto mail = mailOf(rest.mid(start.size()));
        // No word in the table begins another, so a malformed mail part ends the search.
        if (!mail)
            return std::nullopt;
        return MailSelection{kind, mail->first, mail->second, {}};
    }
    return std::nullopt;
}

} // namespace tavrin
