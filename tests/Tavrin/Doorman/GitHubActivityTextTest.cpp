/*
 * Checks the texts and the link that GitHubActivityText::of() builds for a repository id, a list
 * of feed entries and a fixed clock. The data rows vary the entry's web address, and one row
 * leaves the entry out altogether. The test then compares the age line, title, slug and address
 * with what the row expects.
 */
#include "Tavrin/Doorman/GitHubActivityText.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Fixed and in UTC, so that "2 days ago" comes out the same on every machine and day.
const QDateTime activityNow = QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());

ActivityFeed::Entry pushedRepo(const QString& slug, qint64 daysAgo, std::optional<QString> url)
{
    // The id is "gh-" plus the slug, and the name is what follows the first slash: "me/tool" gives
    // "gh-me/tool" and "tool".
    return {u"gh-"_qs + slug,
            slug.section(u'/', 1),
            activityNow.addDays(-daysAgo),
            ActivityFeed::Source::Push,
            std::nullopt,
            std::move(url),
            std::nullopt};
}

} // namespace

// The page of a repository that exists only on GitHub.
class GitHubActivityTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageOfARepository_data()
    {
        QTest::addColumn<std::optional<QString>>("url"); // absent: the repository is not in the feed
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address"); // empty: no button
        QTest::newRow("pushed two days ago")
            << std::optional(u"https://github.com/me/tool"_qs) << u"GitHub push · 2 days ago"_qs << u"tool"_qs
            << u"https://github.com/me/tool"_qs;
        // Without an entry there is no push date and no short name, so the title falls back to the
        // full slug taken from the id.
        QTest::newRow("not in the last 30 days or cloned since")
            << std::optional<QString>() << QString() << u"me/tool"_qs << QString();
        QTest::newRow("an address that does not parse")
            << std::optional(u"https://git hub.com/%%"_qs) << u"GitHub push · 2 days ago"_qs << u"tool"_qs << QString();
        QTest::newRow("no web address") << std::optional(u"git@github.com:me/tool.git"_qs)
                                        << u"GitHub push · 2 days ago"_qs << u"tool"_qs << QString();
        QTest::newRow("a script address")
            << std::optional(u"javascript:alert(1)"_qs) << u"GitHub push · 2 days ago"_qs << u"tool"_qs << QString();
    }
    void pageOfARepository()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(QString, when);
        QFETCH(QString, title);
        QFETCH(QString, address);
        // A newer push of another repository stands first, so taking the first entry instead of
        // matching the id would fail every row.
        std::vector<ActivityFeed::Entry> entries{pushedRepo(u"me/other"_qs, 1, u"https://github.com/me/other"_qs)};
        if (url)
            entries.push_back(pushedRepo(u"me/tool"_qs, 2, url));
        const GitHubActivityText text = GitHubActivityText::of(u"gh-me/tool"_qs, entries, activityNow);
        QCOMPARE(text.when, when);
        QCOMPARE(text.title, title);
        QCOMPARE(text.meta, u"me/tool"_qs);
        QCOMPARE(text.address ? text.address->toString() : QString(), address);
    }
};

TAVRIN_TEST(GitHubActivityTextTest)

#include "GitHubActivityTextTest.moc"
