/*
 * Picks the user's text for a caught exception by rethrowing it and letting the first matching
 * handler answer.
 */
#include "Tavrin/Mail/MailProblemText.h"

#include "MailKit/ImapError.h"
#include "common/Cancelled.h"

namespace tavrin::MailProblemText {

QString plain(const std::exception_ptr& failure)
{
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const Cancelled&) {
        return QStringLiteral("Stopped.");
    } catch (const mail::ImapError& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return unreachable();
    }
}

QString unreachable()
{
    return QStringLiteral("Could not reach Google. Check your connection and try again.");
}

} // namespace tavrin::MailProblemText
