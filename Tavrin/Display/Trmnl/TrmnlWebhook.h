#pragma once

// The display's webhook: which texts are a private plugin's webhook address on the display
// service's host, and the body posted to it. The address is the only credential, so anything
// beyond "https://<host>/api/custom_plugins/<uuid>" is refused: another scheme or host, a port
// (even 443), a user or password, a query, a fragment, a trailing "/".

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::TrmnlWebhook {

// The address without the white space around it; none when it breaks a rule.
std::optional<QUrl> validURL(const QString& text, const QString& host);

// {"merge_variables": {name: text, ...}}, compact.
QByteArray body(const QMap<QString, QString>& fields);

} // namespace tavrin::TrmnlWebhook
