#pragma once

// HTTP for blocking callers (engines on the I/O pool). One network thread owns the one
// QNetworkAccessManager; a call posts its request there and waits for the answer. A stop
// reaches the request through its number, never through a pointer to the reply, so it can
// come at any moment, even while the finished reply is being dropped. The manager keeps no
// cookies and has no cache; its credentials and connections go when no request is running.

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin::BlockingHttp {

struct Answer {
    std::optional<int> status; // absent when the answer was not HTTP
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    bool timedOut = false; // the whole exchange outlasted its deadline
    bool tooLarge = false; // the body passed the caller's cap and was dropped unread
    QList<QNetworkReply::RawHeaderPair> headers; // the reply's headers, as they came
};

// GET without `postBody`, POST with it. `deadline`: the whole exchange is aborted after it
// (the request's own transfer time-out still applies). Throws Cancelled when `stop` fires
// before the answer is complete.
Answer exchange(const QNetworkRequest& request, const std::optional<QByteArray>& postBody,
                std::optional<std::chrono::milliseconds> deadline, std::stop_token stop);
// The same with any method ("PUT", "PATCH", "PROPFIND", "DELETE", …); `body` is sent when given.
// `maxBodyBytes`: an answer whose body is larger is aborted, its body empty and `tooLarge` set.
Answer exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                std::optional<std::chrono::milliseconds> deadline, std::stop_token stop,
                std::optional<qint64> maxBodyBytes = std::nullopt);

} // namespace tavrin::BlockingHttp
