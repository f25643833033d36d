#pragma once

// A recording stand-in for the tester service on 127.0.0.1, reached through the kit's real
// transport. Each path answers from its own list of replies, in order (the last one repeats);
// a path without replies answers 404. `down` makes every request end without an answer.

#include "tests/support/HttpStub.h"

#include <QString>

#include <map>
#include <mutex>
#include <vector>

namespace tavrin::quillon::kittest {

class FakeTesterService final {
public:
    FakeTesterService();

    QString baseUrl() const;
    void answer(const QByteArray& path, std::vector<tavrin::test::StubReply> replies);
    void setDown(bool down);
    QList<tavrin::test::StubRequest> requestsTo(const QByteArray& path) const;
    QList<tavrin::test::StubRequest> requests() const { return m_stub.requests(); }

private:
    tavrin::test::StubReply reply(const tavrin::test::StubRequest& request);

    mutable std::mutex m_mutex;
    std::map<QByteArray, std::vector<tavrin::test::StubReply>> m_replies;
    bool m_down = false;
    tavrin::test::HttpStub m_stub; // last: it answers until it is gone
};

} // namespace tavrin::quillon::kittest
