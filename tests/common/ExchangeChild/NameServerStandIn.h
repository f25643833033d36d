#pragma once

// A name server on 127.0.0.1:53 of the child's own network namespace: silent (it takes every
// query and answers none), or answering once (the first question of each kind: 127.0.0.1 for
// an IPv4 address, no address for IPv6), silent after.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

class NameServerStandIn final {
public:
    enum class Answers { never, once };

    explicit NameServerStandIn(Answers answers) : m_answers(answers) {}
    ~NameServerStandIn();
    NameServerStandIn(const NameServerStandIn&) = delete;
    NameServerStandIn& operator=(const NameServerStandIn&) = delete;

    bool listen();
    int queries() const;
    // Whether queries for `count` names came within `timeout`.
    bool waitForNames(int count, std::chrono::milliseconds timeout);

private:
    void answer(const char* query, long size, const void* from, unsigned fromSize);

    Answers m_answers;
    int m_socket = -1;
    mutable std::mutex m_lock;
    std::condition_variable m_came;
    int m_queries = 0;
    std::set<std::string> m_names;
    bool m_answeredIpv4 = false;
    bool m_answeredIpv6 = false;
    std::thread m_reader;
};
