#pragma once

// One POST of the merge variables to the webhook through the one bounded exchange
// (common/BlockingHttp.h): nothing kept (no cookies, cache or credentials), 15 s for the whole
// exchange, a small cap on the answer, and no redirect followed, so the variables never reach any
// address but the checked webhook. Only a 2xx answer counts as accepted; a redirect or any other
// status is "rejected". The answer's body is not read.

#include "Tavrin/Display/Trmnl/TrmnlEndpoint.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

namespace tavrin {

struct TrmnlOutcome {
    enum class Kind { sent, invalidURL, rejected, networkFailed };
    Kind kind = Kind::sent;
    int status = 0; // the HTTP status when one came
    QString networkError; // the network's own text of a failure

    // "Enter the webhook URL from your TRMNL private plugin.", "TRMNL did not accept the update.
    // Check the plugin and try again later.", or the network's text; empty when sent.
    QString description() const;
};

namespace TrmnlTransport {

inline constexpr int timeoutMs = 15000;

QCoro::Task<TrmnlOutcome> send(QString urlText, QMap<QString, QString> fields, TrmnlEndpoint endpoint);
// The POST itself, to an address that TrmnlWebhook::validURL passed (send checks it first); a
// harness of hostile servers hands it a loopback address of its own.
QCoro::Task<TrmnlOutcome> post(QUrl url, QMap<QString, QString> fields, TrmnlEndpoint endpoint);

} // namespace TrmnlTransport

} // namespace tavrin
