/*
 * Checks the decision whether a project's GitHub repository may be archived along with its folder,
 * from the remote URL to the final answer. The tests follow the steps of that decision: a URL
 * gives a slug and an owner, the owner is classified against the login and the organisations, and
 * the origin together with the fork flag settles the result. Each step is tested alone, and
 * remoteToArchive is tested as the whole chain. A mistake in an early step would let the rule act
 * on a repository that isn't the user's own, which is why the refused cases outnumber the accepted
 * ones.
 */
#include "Tavrin/ArchiveRun/ArchiveRule.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ArchiveRuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slugsComeOnlyFromTheUrlsHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug");
        QTest::newRow("web") << "https://github.com/fenno/tool"
                             << "fenno/tool";
        // Blanks and the line break around the URL are dropped, and so is the .git ending, which
        // is no part of the repository's name.
        QTest::newRow("web with .git and spaces") << "  https://github.com/fenno/tool.git \n"
                                                  << "fenno/tool";
        // The host is matched without regard to case, but owner and name keep the case they were
        // written in.
        QTest::newRow("host in capitals") << "https://GitHub.com/Fenno/Tool"
                                          << "Fenno/Tool";
        QTest::newRow("ssh scp form") << "git@github.com:fenno/tool.git"
                                      << "fenno/tool";
        QTest::newRow("ssh url form") << "ssh://git@github.com/fenno/tool"
                                      << "fenno/tool";
        QTest::newRow("user in web url") << "https://token@github.com/fenno/tool"
                                         << "fenno/tool";
        // The text github.com/fenno/tool occurs in this URL, but as a path on another host. A
        // plain search for the host name would wrongly yield fenno/tool.
        QTest::newRow("mirror path holding the host") << "https://mirror.example/github.com/fenno/tool"
                                                      << "";
        QTest::newRow("host as a path in scp form") << "git@mirror.example:github.com/fenno/tool"
                                                    << "";
        // The host begins with github.com and goes on, so a prefix comparison would accept it; the
        // whole host has to match.
        QTest::newRow("look-alike host") << "https://github.com.evil.example/fenno/tool"
                                         << "";
        QTest::newRow("other host") << "https://gitlab.com/fenno/tool"
                                    << "";
        QTest::newRow("no repository") << "https://github.com/fenno"
                                       << "";
        // Exactly two path parts make a slug: one is too few, and more are refused, not cut down
        // to the first two.
        QTest::newRow("deeper path") << "https://github.com/fenno/tool/tree/main"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("local path") << "/home/fenno/tool"
                                    << "";
    }
    void slugsComeOnlyFromTheUrlsHost()
    {
        QFETCH(QString, url);
        QFETCH(QString, slug);
        QCOMPARE(RepoOwnership::repoSlug(url).value_or(QString()), slug);
        QCOMPARE(RepoOwnership::remoteOwner(url).value_or(QString()), slug.section(u'/', 0, 0));
    }

    void ownersAreClassified_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("username");
        QTest::addColumn<RepoOrigin>("origin");
        // The null QString stands for a missing owner, unlike the empty text in the last row,
        // which is an owner that is present but blank.
        QTest::newRow("no owner") << QString() << "fenno" << RepoOrigin::Local;
        QTest::newRow("own, other case") << "Fenno"
                                         << "fenno" << RepoOrigin::OwnPersonal;
        // The organisation list in the test holds "acme", so this match too ignores case.
        QTest::newRow("organisation") << "ACME"
                                      << "fenno" << RepoOrigin::OwnOrg;
        QTest::newRow("someone else") << "octo"
                                      << "fenno" << RepoOrigin::Foreign;
        // Without a login the owner is nobody known: neither the user's nor someone else's.
        QTest::newRow("empty login matches nothing") << ""
                                                     << "" << RepoOrigin::Unknown;
    }
    void ownersAreClassified()
    {
        QFETCH(QString, owner);
        QFETCH(QString, username);
        QFETCH(RepoOrigin, origin);
        // The test is isNull, not isEmpty: with isEmpty the blank owner would become nullopt, and
        // the last row would check the Local case a second time.
        const std::optional<QString> ownerOrNone = owner.isNull() ? std::nullopt : std::optional(owner);
        QCOMPARE(RepoOwnership::classify(ownerOrNone, username, {QStringLiteral("acme")}), origin);
    }

    void onlyOwnUnforkedRepositoriesAreArchived_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fork");
        QTest::addColumn<bool>("archived");
        QTest::newRow("own") << "https://github.com/fenno/tool" << false << true;
        QTest::newRow("own organisation") << "git@github.com:acme/site.git" << false << true;
        QTest::newRow("own fork") << "https://github.com/fenno/tool" << true << false;
        QTest::newRow("someone else's") << "https://github.com/octo/tool" << false << false;
        // The chain has to refuse this as well: the host is not GitHub, so no owner is found,
        // although the path names fenno's repository.
        QTest::newRow("mirror naming an own repository")
            << "https://mirror.example/github.com/fenno/tool" << false << false;
        QTest::newRow("no remote") << QString() << false << false;
    }
    void onlyOwnUnforkedRepositoriesAreArchived()
    {
        QFETCH(QString, url);
        QFETCH(bool, fork);
        QFETCH(bool, archived);
        const std::optional<QString> remote = url.isNull() ? std::nullopt : std::optional(url);
        const auto result = ArchiveRule::remoteToArchive(fork, remote, QStringLiteral("fenno"),
                                                         {QStringLiteral("acme")});
        QCOMPARE(result.has_value(), archived);
        if (archived)
            QCOMPARE(*result, url);
    }

    void theRuleReadsOriginAndForkTogether()
    {
        QVERIFY(ArchiveRule::mayArchiveRemote(false, RepoOrigin::OwnPersonal));
        QVERIFY(ArchiveRule::mayArchiveRemote(false, RepoOrigin::OwnOrg));
        QVERIFY(!ArchiveRule::mayArchiveRemote(true, RepoOrigin::OwnPersonal));
        QVERIFY(!ArchiveRule::mayArchiveRemote(false, RepoOrigin::Foreign));
        // Unknown is refused like Foreign: an owner that can't be placed gives no right to
        // archive.
        QVERIFY(!ArchiveRule::mayArchiveRemote(false, RepoOrigin::Unknown));
        QVERIFY(!ArchiveRule::mayArchiveRemote(false, RepoOrigin::Local));
    }
};

TAVRIN_TEST(ArchiveRuleTest)
#include "ArchiveRuleTest.moc"
