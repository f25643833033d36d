/*
 * Decides whether an address is public and words the refusal for one that is not. An address is
 * matched by protocol against fixed ranges first, and an IPv6 address that carries an IPv4 one is
 * judged by the carried one. Only an address that passes the ranges is compared with this
 * computer's interfaces. An empty string means no objection throughout, so a non-empty one is both
 * the verdict and the words put into the message.
 */
#include "common/PublicAddress.h"

#include <QNetworkInterface>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace tavrin::publicAddress {

namespace {

// A prefix in host byte order: `first` must have every bit below the top `bits` clear, or the
// masked comparison can never match it.
struct Range {
    quint32 first;
    int bits;
    const char* what;
};

// The IPv4 ranges that are no public address, by what they are.
constexpr std::array<Range, 16> ipv4Ranges{{
    {0x00000000, 8, "an unspecified address"},
    {0x7F000000, 8, "a loopback address"},
    {0x0A000000, 8, "a private address"},
    {0xAC100000, 12, "a private address"},
    {0xC0A80000, 16, "a private address"},
    {0x64400000, 10, "a private address"}, // a provider's shared network
    {0xA9FE0000, 16, "a link-local address"},
    {0xC0000000, 24, "a reserved address"},
    {0xC0000200, 24, "a reserved address"},
    {0xC6120000, 15, "a reserved address"},
    {0xC6336400, 24, "a reserved address"},
    {0xCB007100, 24, "a reserved address"},
    {0xC0586300, 24, "a reserved address"}, // the retired 6to4 relays
    {0xE0000000, 4, "a multicast address"},
    {0xFFFFFFFF, 32, "a broadcast address"},
    {0xF0000000, 4, "a reserved address"},
}};

QString notPublicIpv4(quint32 address)
{
    for (const Range& range : ipv4Ranges) {
        const quint32 mask = range.bits == 0 ? 0 : ~quint32(0) << (32 - range.bits);
        if ((address & mask) == range.first)
            return QString::fromLatin1(range.what);
    }
    return {};
}

quint32 ipv4At(const Q_IPV6ADDR& bytes, int offset)
{
    quint32 value = 0;
    // Copied rather than cast, as the offset need not be aligned for a quint32; the bytes stand in
    // network order.
    std::memcpy(&value, &bytes.c[offset], sizeof value);
    return qFromBigEndian(value);
}

bool zeroUpTo(const Q_IPV6ADDR& bytes, int end)
{
    for (int i = 0; i < end; ++i)
        if (bytes.c[i] != 0)
            return false;
    return true;
}

// The IPv4 address an IPv6 address carries inside and reaches (mapped, NAT64, 6to4).
std::optional<quint32> carriedIpv4(const Q_IPV6ADDR& bytes)
{
    if (zeroUpTo(bytes, 10) && bytes.c[10] == 0xFF && bytes.c[11] == 0xFF)
        return ipv4At(bytes, 12);
    if (bytes.c[0] == 0x00 && bytes.c[1] == 0x64 && bytes.c[2] == 0xFF && bytes.c[3] == 0x9B
        && std::all_of(&bytes.c[4], &bytes.c[12], [](quint8 byte) { return byte == 0; }))
        return ipv4At(bytes, 12);
    // 6to4 keeps the IPv4 address right after its prefix: 2002:7f00:1:: carries 127.0.0.1.
    if (bytes.c[0] == 0x20 && bytes.c[1] == 0x02)
        return ipv4At(bytes, 2);
    return std::nullopt;
}

QString notPublicIpv6(const Q_IPV6ADDR& bytes)
{
    const quint8 first = bytes.c[0];
    const quint8 second = bytes.c[1];
    if (const std::optional<quint32> carried = carriedIpv4(bytes))
        return notPublicIpv4(*carried);
    // A network's own NAT64 prefix (64:ff9b:1::/48) leads into that network.
    if (first == 0x00 && second == 0x64 && bytes.c[2] == 0xFF && bytes.c[3] == 0x9B && bytes.c[4] == 0x00
        && bytes.c[5] == 0x01)
        return QStringLiteral("a private address");
    // IPv4-translated (::ffff:0:a.b.c.d): no route on the Internet leads there.
    if (zeroUpTo(bytes, 8) && bytes.c[8] == 0xFF && bytes.c[9] == 0xFF && bytes.c[10] == 0 && bytes.c[11] == 0)
        return QStringLiteral("a reserved address");
    // Must precede the 12-byte test below, which :: and ::1 would also meet.
    if (zeroUpTo(bytes, 15))
        return bytes.c[15] == 0 ? QStringLiteral("an unspecified address")
            : bytes.c[15] == 1  ? QStringLiteral("a loopback address")
                                : QStringLiteral("a reserved address");
    if (zeroUpTo(bytes, 12))
        return QStringLiteral("a reserved address"); // IPv4-compatible, long retired
    if (first == 0xFE && (second & 0xC0) == 0x80)
        return QStringLiteral("a link-local address");
    // fc00::/7 holds the unique local addresses, fec0::/10 the old site-local ones.
    if ((first & 0xFE) == 0xFC || (first == 0xFE && (second & 0xC0) == 0xC0))
        return QStringLiteral("a private address");
    if (first == 0xFF)
        return QStringLiteral("a multicast address");
    if (first == 0x20 && second == 0x01 && bytes.c[2] == 0x0D && bytes.c[3] == 0xB8)
        return QStringLiteral("a reserved address");
    return {};
}

// Whether `address`, or the IPv4 address it carries, is one of this computer's own, as its
// interfaces hold them now: whatever listens on every interface answers there, public or not.
bool isOwn(const QHostAddress& address)
{
    QList<QHostAddress> reached{address};
    // The comparison below folds only the mapped form into IPv4, so an address carried by NAT64 or
    // 6to4 has to be listed on its own.
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        if (const std::optional<quint32> carried = carriedIpv4(address.toIPv6Address()))
            reached.append(QHostAddress(*carried));
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.begin(), own.end(), [&reached](const QHostAddress& mine) {
        return std::any_of(reached.begin(), reached.end(), [&mine](const QHostAddress& one) {
            return mine.isEqual(one, QHostAddress::ConvertV4MappedToIPv4);
        });
    });
}

} // namespace

QString notPublic(const QHostAddress& address)
{
    QString what;
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        what = notPublicIpv4(address.toIPv4Address());
        break;
    case QAbstractSocket::IPv6Protocol:
        what = notPublicIpv6(address.toIPv6Address());
        break;
    default:
        return QStringLiteral("no Internet address");
    }
    if (what.isEmpty() && isOwn(address))
        what = QStringLiteral("an address of this computer");
    return what;
}

PeerRefusal onlyPublic(QList<Endpoint> alsoReached)
{
    return [alsoReached = std::move(alsoReached)](const QHostAddress& address, quint16 port) {
        for (const Endpoint& endpoint : alsoReached)
            if (endpoint.port == port && endpoint.address.isEqual(address, QHostAddress::ConvertV4MappedToIPv4))
                return QString();
        const QString what = notPublic(address);
        if (what.isEmpty())
            return QString();
        return QStringLiteral("%1 is %2, and a link from outside is read only from a public address.")
            .arg(address.toString(), what);
    };
}

} // namespace tavrin::publicAddress
