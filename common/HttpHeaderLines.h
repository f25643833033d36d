#pragma once

// The headers of one HTTP answer as they come off the wire, a line at a time, within a cap on
// their count and their size: a peer that sends header lines without end is cut off at the cap
// instead of being held. A status line starts the fields of a new answer (an interim 1xx one, or
// the final one); the bytes of all of them count against the one cap.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkReply>

#include <optional>

namespace tavrin {

class HttpHeaderLines final {
public:
    static constexpr qsizetype maxFields = 100;
    static constexpr qsizetype maxBytes = 64 * 1024;

    enum class Take {
        more, // a line of the headers
        ended, // the empty line that ends an answer's headers
        tooLarge, // past the cap: the answer is refused
    };

    // One line, with or without its line end.
    Take take(QByteArrayView line);

    // The status of the last status line; absent before one came or when it was not HTTP's.
    std::optional<int> status() const { return m_status; }
    const QList<QNetworkReply::RawHeaderPair>& fields() const { return m_fields; }
    // The value of the first field of that name, in any case; empty when there is none.
    QByteArray value(QByteArrayView name) const;
    // The values of every field of that name as one list, as a field given twice means; empty
    // when there is none.
    QByteArray values(QByteArrayView name) const;
    static QByteArray values(const QList<QNetworkReply::RawHeaderPair>& fields, QByteArrayView name);
    // The announced length of the body: absent when none, or when it is not one length.
    std::optional<qint64> contentLength() const;
    // Whether Content-Length is given but says no one length: a value that is no number, or
    // two that differ (the same one repeated is one length).
    bool lengthIsUnclear() const;

private:
    void startAnswer(QByteArrayView statusLine);
    void addField(QByteArrayView line);

    QList<QNetworkReply::RawHeaderPair> m_fields;
    std::optional<int> m_status;
    qsizetype m_bytes = 0;
};

} // namespace tavrin
