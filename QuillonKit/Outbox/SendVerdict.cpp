/*
 * Sorts the error a send threw into what the outbox does with the row. The exception's type is
 * tried first: a deferral or a transport failure settles the verdict at once. Otherwise the HTTP
 * answer the error carries decides, by gate and status; an error without one keeps the verdict's
 * default kind and its general error text.
 */
#include "QuillonKit/Outbox/SendVerdict.h"

#include "QuillonKit/ErrorText.h"
#include "QuillonKit/Outbox/OutboxDeferral.h"
#include "QuillonKit/Wire/HttpStatusCarrier.h"
#include "QuillonKit/Wire/TransportFailure.h"
#include "common/SecretMask.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::quillon {

namespace {

// The most of a refusal's body a queued row keeps.
constexpr qsizetype errorBodyShown = 300;

// So 503, 408 and 429 let the row wait, while 404 is a refusal.
bool isTransient(qint64 status)
{
    return status >= 500 || status == 408 || status == 429;
}

constexpr qsizetype longestPlainReason = 200;

// Finds a sentence fit to show the sender. {"message":"","detail":"Too long"} gives "Too long", as
// the first non-empty key wins.
QString serviceWords(const QString& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (document.isObject()) {
        const QJsonObject object = document.object();
        for (const char* key : {"message", "detail", "error"}) {
            const QString text = object.value(QLatin1String(key)).toString().simplified();
            if (!text.isEmpty())
                return secretMask::excerpt(text, longestPlainReason);
        }
        return {};
    }
    // A body that is not JSON is used only when it is at most 200 characters and does not start
    // like markup; a longer one is dropped, not cut. A JSON array gives nothing.
    const QString plain = body.simplified();
    return document.isNull() && plain.size() <= longestPlainReason && !plain.startsWith(u'<')
        ? secretMask::masked(plain)
        : QString();
}

} // namespace

SendVerdict SendVerdict::of(const std::exception_ptr& error)
{
    SendVerdict verdict;
    verdict.errorText = quillon::errorText(error);
    try {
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
    // Errors of other types end up here, past the empty catch.
    const std::optional<HttpAnswer> answer = httpAnswerOf(error);
    if (!answer)
        return verdict;
    verdict.errorText = QStringLiteral("httpStatus(%1, %2)")
                            .arg(answer->statusCode)
                            .arg(secretMask::excerpt(answer->bodyText, errorBodyShown));
    verdict.statusCode = answer->statusCode;
    verdict.reason = serviceWords(answer->bodyText);
    verdict.gate = gateErrors::fromAnswer(*answer);
    // The gate is tested before the 4xx range, so a gate refusal with a 4xx status waits instead
    // of being rejected.
    if (verdict.gate || isTransient(answer->statusCode))
        verdict.kind = Kind::waitAndRetry;
    else if (answer->statusCode >= 400 && answer->statusCode <= 499)
        verdict.kind = Kind::rejected;
    return verdict;
}

} // namespace tavrin::quillon
