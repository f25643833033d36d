#pragma once

// One HTTP exchange as the kit's transport moves it: the finished request going out and the
// answer coming back. The request layer builds the one and judges the other.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <stop_token>

namespace tavrin::quillon {

struct KitRequest {
    QUrl url;
    QByteArray method = "GET";
    // Applied in order; a name set again replaces its earlier value (names compared without case).
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{60'000}; // for the whole exchange
    // The largest answer body read; a larger one fails the exchange unread. The kit's answers
    // are JSON documents, far smaller.
    qint64 maxAnswerBytes = qint64(8) << 20;
    // Aborts the exchange at once, or keeps it from starting, when requested.
    std::stop_token stop;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
};

struct KitResponse {
    int statusCode = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

} // namespace tavrin::quillon
