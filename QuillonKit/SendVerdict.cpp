/*
 * Turns the exception of a failed send into a verdict. The exception's type is tried first; what
 * remains is read as an HTTP answer, whose gate or status picks the kind. An error that fits
 * neither keeps the default kind and its text.
 */
#include "QuillonKit/SendVerdict.h"

#include "QuillonKit/ErrorText.h"
#include "QuillonKit/HttpStatusCarrier.h"
#include "QuillonKit/OutboxDeferral.h"
#include "QuillonKit/TransportFailure.h"

namespace tavrin::quillon {

namespace {

bool isTransient(qint64 status)
{
    return status >= 500 || status == 408 || status == 429;
}

} // namespace

SendVerdict SendVerdict::of(const std::exception_ptr& error)
{
    SendVerdict verdict;
    verdict.errorText = quillon::errorText(error);
    try {
        // Rethrowing gives access to the type behind the pointer, which must not be null.
        std::rethrow_exception(error);
    } catch (const OutboxDeferral& deferral) {
        verdict.kind = deferral.reason() == OutboxDeferral::Reason::noSession ? Kind::deferNoSession
                                                                              : Kind::deferUnauthorized;
        return verdict;
    } catch (const TransportFailure&) {
        verdict.kind = Kind::waitAndRetry;
        return verdict;
    } catch (...) {
    }
    const std::optional<HttpAnswer> answer = httpAnswerOf(error);
    if (!answer)
        return verdict;
    verdict.errorText = QStringLiteral("httpStatus(%1, %2)").arg(answer->statusCode).arg(answer->bodyText);
    verdict.gate = gateErrors::fromAnswer(*answer);
    // Order matters: a 403 that carries a gate waits, and so does a plain 429, while a 404 without
    // a gate is rejected. A 302 without one keeps the default kind.
    if (verdict.gate || isTransient(answer->statusCode))
        verdict.kind = Kind::waitAndRetry;
    else if (answer->statusCode >= 400 && answer->statusCode <= 499)
        verdict.kind = Kind::rejected;
    return verdict;
}

} // namespace tavrin::quillon
