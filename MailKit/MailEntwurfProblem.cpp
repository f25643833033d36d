/*
 * Fixes the owner's text when the exception is built, so `what()` and `userText(kind())` agree.
 */
#include "MailKit/MailEntwurfProblem.h"

namespace tavrin::mail {

MailEntwurfProblem::MailEntwurfProblem(Kind kind) : std::runtime_error(userText(kind).toStdString()), m_kind(kind)
{
}

QString MailEntwurfProblem::userText(Kind kind)
{
    switch (kind) {
    case Kind::adresse:
        return QStringLiteral("A draft needs exactly one address.");
    case Kind::betreff:
        return QStringLiteral("A draft needs a subject.");
    case Kind::text:
        // The number repeats MailEntwurf::maxText by hand; change both together.
        return QStringLiteral("A draft needs a text of at most 50,000 characters.");
    }
    return {};
}

} // namespace tavrin::mail
