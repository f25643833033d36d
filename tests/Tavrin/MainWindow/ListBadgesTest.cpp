/*
 * Checks the badge functions of listBadges as a table: each row holds a call to machine,
 * cloudflare or count and the hint it must give. The data function only stores the calls, and
 * badge() runs them one row at a time. An empty optional means that no badge is shown.
 */
#include "Tavrin/MainWindow/ListBadges.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using Hint = std::optional<SidebarHint>;
using Read = std::function<Hint()>;

// QTest columns and QFETCH need the type known to the meta-object system.
Q_DECLARE_METATYPE(Read)

namespace {

// Noon local time.
const QDateTime badgesNow(QDate(2025, 3, 1), QTime(12, 0));

Hint hint(const char* text, bool alert = false)
{
    return SidebarHint{QString::fromUtf8(text), alert};
}

// One reading for the seven-day window; only the percentage differs between rows.
ClaudeUsage::Limits usageLimits(double percent)
{
    return {{{ClaudeUsage::Window::sevenDay, percent, badgesNow, badgesNow}}};
}

} // namespace

class ListBadgesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_data()
    {
        QTest::addColumn<Read>("read");
        QTest::addColumn<Hint>("hint");
        const auto row = [](const char* name, Read read, Hint expected) { QTest::newRow(name) << read << expected; };
        using namespace listBadges;

        // The mac badge has a text even when nothing is wrong, unlike the counts below, which
        // vanish at zero.
        row(
            "mac: calm", [] { return machine({}); }, hint("calm"));
        row(
            "mac: high load", [] { return machine({.loadIsHigh = true}); }, hint("Load", true));
        // The processors busy now are not calm, as the load area's line says; only a lasting load alerts.
        row(
            "mac: processors busy now", [] { return machine({.cpuHigh = true}); }, hint("busy"));
        row(
            "mac: memory low", [] { return machine({.memoryPressure = MacLevel::Knapp}); }, hint("low", true));
        // Together with the next row this fixes the order: 96 % goes before a critical level, 85 %
        // goes behind it.
        row(
            "mac: limit 96 % beats critical memory",
            [] { return machine({.memoryPressure = MacLevel::Kritisch, .claudeLimits = usageLimits(96)}); },
            hint("Claude 96%", true));
        row(
            "mac: limit 85 % under a critical disk",
            [] { return machine({.worstDisk = MacLevel::Kritisch, .claudeLimits = usageLimits(85)}); },
            hint("critical", true));
        // 84.6 is shown as 85%, so the text is rounded.
        row(
            "mac: limit 84.6 % rounds", [] { return machine({.claudeLimits = usageLimits(84.6)}); },
            hint("Claude 85%", true));
        // 79.6 would round to 80 but stays calm, while 84.6 above alerts: the limit level begins
        // between these two values.
        row(
            "mac: limit 79.6 % is no limit level", [] { return machine({.claudeLimits = usageLimits(79.6)}); },
            hint("calm"));
        // Limits that hold no window count like no limits at all.
        row(
            "mac: limits without a reading", [] { return machine({.claudeLimits = ClaudeUsage::Limits{}}); },
            hint("calm"));

        row(
            "cloudflare: first scan runs", [] { return cloudflare(true, false, 0); }, hint("…"));
        // A finished scan with nothing to count gives no badge, so the ellipsis stands only for a
        // first scan still running.
        row(
            "cloudflare: only quiet findings", [] { return cloudflare(false, true, 0); }, std::nullopt);
        row(
            "cloudflare: rescan keeps the findings", [] { return cloudflare(true, true, 2); }, hint("2", true));

        row(
            "count: an alert", [] { return count(3, true); }, hint("3", true));
        row(
            "count: plain", [] { return count(4); }, hint("4"));
        row(
            "count: zero", [] { return count(0); }, std::nullopt);
        // An unread count gives no badge even with the alert flag set.
        row(
            "count: not read", [] { return count(std::nullopt, true); }, std::nullopt);
    }

    void badge()
    {
        QFETCH(Read, read);
        QTEST(read(), "hint");
    }
};

TAVRIN_TEST(ListBadgesTest)
#include "ListBadgesTest.moc"
