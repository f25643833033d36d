#pragma once

// A real WebDAV server for the tests: Debian's apache2 with mod_dav and mod_dav_fs, serving a
// folder of a temporary directory on 127.0.0.1 with a configuration of its own. Its ETags are
// digests of the content, so that they are strong from the first moment (modification-time
// ETags are weak for the first second, and a conditional PUT never matches a weak one).

#include "tests/support/HelperServer.h"

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace tavrin::test {

class DavServer final {
public:
    // With a user, every request needs that user's password (HTTP Basic). It listens on `port`,
    // or on a free one when that is 0.
    explicit DavServer(const QString& user = {}, const QString& password = {}, quint16 port = 0);
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    // Empty when the server runs; otherwise why not.
    QString error() const { return m_error; }
    // The server's root; the records' collection is `collection()`.
    QUrl root() const;
    QUrl collection() const;
    // The folder the server writes the collection's files to.
    QString collectionFolder() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<HelperServer> m_server;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace tavrin::test
