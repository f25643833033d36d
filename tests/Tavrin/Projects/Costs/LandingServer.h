#pragma once

// A small HTTP server on 127.0.0.1 for the landing page checks: each path answers as a kind of
// site does. "/ok" 200; "/moved" 302; "/gone" 404; "/nohead" refuses HEAD with 405 and answers
// GET with 200; "/nohead501" refuses HEAD with 501 and GET with 503. It records each request's
// method, path and Range header.

#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace tavrin::test {

class LandingServer final : public QObject {
public:
    LandingServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) + path;
    }
    // "HEAD /ok", "GET /nohead range=bytes=0-0"
    const QStringList& requests() const { return m_requests; }

private:
    void answer(QTcpSocket& socket)
    {
        m_buffer[&socket] += socket.readAll();
        const QByteArray request = m_buffer[&socket];
        if (!request.contains("\r\n\r\n"))
            return;
        m_buffer.remove(&socket);
        const QList<QByteArray> lines = request.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        const QByteArray method = first.value(0);
        const QByteArray path = first.value(1);
        QByteArray range;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("range:"))
                range = line.mid(6).trimmed();
        }
        m_requests << QString::fromLatin1(method + ' ' + path + (range.isEmpty() ? QByteArray() : " range=" + range));
        socket.write("HTTP/1.1 " + status(method, path) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket.disconnectFromHost();
    }
    static QByteArray status(const QByteArray& method, const QByteArray& path)
    {
        if (path == "/ok")
            return "200 OK";
        if (path == "/moved")
            return "302 Found\r\nLocation: /ok";
        if (path == "/nohead")
            return method == "HEAD" ? "405 Method Not Allowed" : "200 OK";
        if (path == "/nohead501")
            return method == "HEAD" ? "501 Not Implemented" : "503 Service Unavailable";
        return "404 Not Found";
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
    QStringList m_requests;
};

} // namespace tavrin::test
