#pragma once

// What went wrong talking to Cloudflare, with the sentence the user sees. The command line
// prints description() of any error that reaches it.

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavrin::Cloudflare {

class FetchError final : public std::exception {
public:
    enum class Kind {
        Http, // a non-2xx answer (status 0: not an HTTP answer)
        Api, // Cloudflare or this client refused: GraphQL errors, refused changes, usage
        NoToken,
        Transport, // no network, time-out: the network layer's own text
    };

    static FetchError http(int status, const QString& message);
    static FetchError api(const QString& message);
    static FetchError noToken();
    static FetchError transport(const QString& text);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    QString message() const { return m_message; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    FetchError(Kind kind, int status, const QString& message);

    Kind m_kind;
    int m_status;
    QString m_message;
    QByteArray m_what;
};

// The description of any error a Cloudflare operation lets through.
QString describeError(const std::exception& error);

} // namespace tavrin::Cloudflare
