/*
 * Turns a failure kind and its detail into the sentence the owner reads. The constructor builds
 * that sentence through userText() and hands it to the base class as what(), while the kind and
 * the untouched detail are kept for callers that decide by them. Text from a server rejection is
 * cleaned and shortened on its way into the sentence.
 */
#include "MailKit/ImapError.h"

namespace tavrin::mail {

namespace {

bool isControl(QChar c)
{
    return c.unicode() <= 0x1f || c.unicode() == 0x7f;
}

// A server answer as the owner may read it: control runs become one space, the ends are
// trimmed, and the text is cut to 160 UTF-16 units (a halved surrogate pair becomes U+FFFD).
QString cleanAnswer(const QString& answer)
{
    QString cleaned;
    cleaned.reserve(answer.size());
    // Carries over from one character to the next, so that "a", CR, LF, "b" becomes "a b" with a
    // single space.
    bool inControlRun = false;
    for (const QChar c : answer) {
        if (isControl(c)) {
            if (!inControlRun)
                cleaned.append(QLatin1Char(' '));
            inControlRun = true;
            continue;
        }
        inControlRun = false;
        cleaned.append(c);
    }
    // Trimmed before the cut, so that blanks at the start do not use up part of the limit.
    cleaned = cleaned.trimmed();
    constexpr qsizetype limit = 160;
    if (cleaned.size() > limit) {
        // The cut falls between units 159 and 160; if they form one pair, the half left at the end
        // would be invalid text and is replaced.
        const bool splitsPair = cleaned.at(limit - 1).isHighSurrogate() && cleaned.at(limit).isLowSurrogate();
        cleaned.truncate(limit);
        if (splitsPair)
            cleaned[limit - 1] = QChar(QChar::ReplacementCharacter);
    }
    return cleaned;
}

} // namespace

// The detail is stored as it came: ImapClient::connect() searches it for the reason of a refused
// login, which the shortened sentence might have lost.
ImapError::ImapError(Kind kind, const QString& detail)
    : std::runtime_error(userText(kind, detail).toStdString()), m_kind(kind), m_detail(detail)
{
}

QString ImapError::userText(Kind kind, const QString& detail)
{
    switch (kind) {
    case Kind::Blocked:
        return QStringLiteral("IMAP ") + detail + QStringLiteral(" is blocked.");
    case Kind::Rejected:
        return QStringLiteral("Google answered: ") + cleanAnswer(detail);
    case Kind::AuthFailed:
        return QStringLiteral("Google rejected the app password. Create a new one and add the account again.");
    case Kind::Malformed:
        return QStringLiteral("Google sent an answer Tavrin could not read.");
    case Kind::Closed:
        return QStringLiteral("The connection to Google was closed. Try again.");
    case Kind::Timeout:
        return QStringLiteral("Google did not answer in time. Try again.");
    case Kind::NoAllMail:
        return QStringLiteral("The “All Mail” folder is hidden for IMAP. Show it in Gmail: Settings › Labels.");
    case Kind::NoDrafts:
        return QStringLiteral("The “Drafts” folder is hidden for IMAP. Show it in Gmail: Settings › Labels.");
    case Kind::NoTrash:
        return QStringLiteral("The “Trash” folder is hidden for IMAP. Show it in Gmail: Settings › Labels.");
    case Kind::NotFound:
        return QStringLiteral("This mail is gone from the mailbox.");
    }
    // Reached just for a value outside the enumeration; the switch has no default.
    return {};
}

} // namespace tavrin::mail
