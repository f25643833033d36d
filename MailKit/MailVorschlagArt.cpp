/*
 * Supplies the fixed display texts of each proposal kind. Both switches go without a default
 * branch, so a compiler that warns about unhandled enum values can point out a new kind that lacks
 * a text.
 */
#include "MailKit/MailVorschlagArt.h"

namespace tavrin::mail {

QString label(MailVorschlagArt art)
{
    switch (art) {
    case MailVorschlagArt::sicherheit:
        return QStringLiteral("Security");
    case MailVorschlagArt::frist:
        return QStringLiteral("Deadline");
    case MailVorschlagArt::fehler:
        return QStringLiteral("Something failed");
    case MailVorschlagArt::geld:
        return QStringLiteral("Money");
    }
    // Reached only by a value outside the four kinds, which gets an empty text.
    return {};
}

QString grund(MailVorschlagArt art)
{
    switch (art) {
    case MailVorschlagArt::sicherheit:
        return QStringLiteral("Rule: security words in the subject or sender");
    case MailVorschlagArt::frist:
        return QStringLiteral("Rule: a deadline word in the subject");
    case MailVorschlagArt::fehler:
        return QStringLiteral("Rule: something failed, says the subject");
    case MailVorschlagArt::geld:
        return QStringLiteral("Rule: money or contract words in the subject");
    }
    return {};
}

} // namespace tavrin::mail
