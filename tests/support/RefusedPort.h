#pragma once

// A port on 127.0.0.1 that refuses every connection for as long as this lives: the socket is
// bound but never listens, so no other program (nor another test running beside this one) can
// take the port meanwhile. A stopped server's port gives no such promise.

#include <QtGlobal>

namespace tavrin::test {

class RefusedPort final {
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    // 0 when no socket could be bound.
    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace tavrin::test
