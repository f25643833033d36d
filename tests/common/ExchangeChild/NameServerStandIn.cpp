/*
 * Receives DNS queries over UDP on one reader thread, which `listen` starts and the destructor
 * ends. Each query is counted and its name recorded under the lock, which callers on other threads
 * also take to read the count or wait for names.
 */
#include "NameServerStandIn.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int typeA = 1;
constexpr int typeAaaa = 28;

} // namespace

NameServerStandIn::~NameServerStandIn()
{
    if (m_socket < 0)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    // After a failed bind the socket is open but no reader runs. Otherwise the shutdown wakes the
    // blocked `recvfrom`, and the join comes before the close so that the thread never reads from
    // a closed descriptor.
    if (m_reader.joinable())
        m_reader.join();
    ::close(m_socket);
}

bool NameServerStandIn::listen()
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    m_reader = std::thread([this] {
        char query[1500];
        sockaddr_storage from{};
        socklen_t fromSize = sizeof from;
        for (;;) {
            const long size = ::recvfrom(m_socket, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from),
                                         &fromSize);
            if (size <= 0)
                return;
            answer(query, size, &from, fromSize);
            // `recvfrom` overwrote this with the sender's address length.
            fromSize = sizeof from;
        }
    });
    return true;
}

int NameServerStandIn::queries() const
{
    const std::lock_guard held(m_lock);
    return m_queries;
}

bool NameServerStandIn::waitForNames(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock held(m_lock);
    // Names are a set: the IPv4 and IPv6 queries for one name count once here, but twice in
    // `m_queries`.
    return m_came.wait_for(held, timeout, [&] { return int(m_names.size()) >= count; });
}

// The question is copied back with its answer; anything after it (an EDNS record) is left out.
void NameServerStandIn::answer(const char* query, long size, const void* from, unsigned fromSize)
{
    bool answers = false;
    // The name follows the 12-byte header as length-prefixed labels. For "a.test" the walk goes
    // 12, 14, 19 and stops at the zero byte; adding 5 gives 24, with the type in bytes 20 and 21.
    long end = 12;
    while (end < size && query[end] != 0)
        end += 1 + static_cast<unsigned char>(query[end]);
    end += 5; // the name's last byte, its type and its class
    const int type = end <= size
        ? (static_cast<unsigned char>(query[end - 4]) << 8 | static_cast<unsigned char>(query[end - 3]))
        : 0;
    {
        const std::lock_guard held(m_lock);
        ++m_queries;
        if (end <= size)
            m_names.emplace(query + 12, size_t(end - 5 - 12));
        m_came.notify_all();
        bool& answered = type == typeA ? m_answeredIpv4 : m_answeredIpv6;
        if (m_answers == Answers::once && end <= size && (type == typeA || type == typeAaaa) && !answered)
            answers = answered = true;
    }
    if (!answers)
        return;
    // `answers` is set only when `end` lies within `size`, so this copy stays inside the query.
    std::string reply(query, size_t(end));
    reply[2] = char(0x81); // an answer, recursion asked and available, no error
    reply[3] = char(0x80);
    // One question, one answer or none, and no further records, which matches the dropped EDNS
    // record.
    const char counts[] = {0, 1, 0, char(type == typeA ? 1 : 0), 0, 0, 0, 0};
    reply.replace(4, 8, counts, 8);
    if (type == typeA) {
        // The name of the question, an IPv4 address, for a minute: 127.0.0.1.
        const char record[] = {char(0xC0), 12, 0, typeA, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
        // The size is passed because the record contains zero bytes.
        reply.append(record, sizeof record);
    }
    ::sendto(m_socket, reply.data(), reply.size(), 0, static_cast<const sockaddr*>(from), fromSize);
}
