#include "Tavrin/Analyses/TasteCalibration.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <set>

using namespace tavrin;

namespace {

const QDateTime writtenAt = QDateTime::fromString(u"2026-12-09T09:00:00Z"_qs, Qt::ISODate);

// One record kind the program writes through the user's link at `path`: `write` makes one
// change through the kind's own store and says what the user was told of a failure; `added`
// is what the change puts in the file; `own` a file of the kind as the program wrote it before.
struct Kind {
    QString noun;
    std::function<QString()> path;
    std::function<QString(const QString& path)> write;
    QByteArray added;
    QByteArray own;
};

QString status(test::StoreFixture& fixture, const Result<void>& written)
{
    return written ? QString() : written.error() + u'\n' + fixture.store().state().statusLine();
}

QString failure(const Result<void>& written)
{
    return written ? QString() : written.error();
}

const QString settingsDomain = u"org.example.linkedkinds"_qs;

std::vector<Kind> kinds()
{
    return {
        {u"goals"_qs, [] { return GoalStore::goalsFilePath(); },
         [](const QString&) {
             test::StoreFixture fixture;
             GoalStore& goals = fixture.store().attach<GoalStore>();
             goals.loadGoals();
             Goal goal;
             goal.text = u"Ten customers"_qs;
             goal.due = writtenAt.addDays(10);
             goal.setAt = writtenAt;
             return status(fixture, goals.saveGoal(goal));
         },
         "Ten customers",
         R"([{"id":"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B","text":"Good","due":"2026-12-20T00:00:00Z",)"
         R"("projects":[],"setAt":"2026-12-01T00:00:00Z"}])"},
        {u"to-dos"_qs, [] { return TodoStore::todosFilePath(); },
         [](const QString&) {
             test::StoreFixture fixture;
             TodoStore& todos = fixture.store().attach<TodoStore>();
             todos.loadTodos();
             Todo todo;
             todo.text = u"Call the bank"_qs;
             todo.createdAt = writtenAt;
             return status(fixture, todos.saveTodo(todo));
         },
         "Call the bank",
         R"([{"id":"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B","text":"Good","createdAt":"2026-12-01T00:00:00Z"}])"},
        {u"decisions"_qs, []() -> QString { return locations::supportDir() + u"/decisions-linked.json"_qs; },
         [](const QString& path) {
             PortfolioDecision park;
             park.verdict = PortfolioDecision::Verdict::Park;
             park.reason = u"quiet"_qs;
             park.decidedAt = u"2026-12-09T09:00:00Z"_qs;
             DecisionLedgerStore(path).recordDecision(park, u"/work/atlas"_qs);
             return test::appLogText();
         },
         "/work/atlas", R"({"entries":{"/work/beacon":{"inProgressSince":"2026-12-01T08:00:00Z"}}})"},
        {u"PARA areas"_qs, []() -> QString { return locations::supportDir() + u"/para-linked.json"_qs; },
         [](const QString& path) {
             ParaBook book = ParaBook::read(path, writtenAt).book;
             book.addArea(u"Clients"_qs);
             return failure(book.save(path));
         },
         "Clients", R"({"aliases":{},"areas":[],"snoozed":{},"vocab":{}})"},
        {u"settings"_qs, [] { return Defaults(settingsDomain).filePath(); },
         [](const QString&) { return failure(Defaults(settingsDomain).store(u"userName"_qs, u"Ada"_qs)); }, "Ada",
         "{\n    \"wibbelt_config\": {\n        \"watchFolders\": [\n        ]\n    }\n}\n"},
        {u"a cost book"_qs, []() -> QString { return locations::supportDir() + u"/costs-linked.json"_qs; },
         [](const QString& path) -> QString {
             test::StoreFixture fixture;
             CostRadarStore radar(fixture.store(), path);
             radar.setCost(25, u"/work/atlas"_qs, u"Supabase·atlas"_qs);
             return test::appLogText() + fixture.store().state().statusLine();
         },
         "Supabase", R"({"amounts":{"/work/beacon":{"Fly.io·beacon":7}}})"},
        {u"taste ratings"_qs, []() -> QString { return locations::supportDir() + u"/taste-linked.json"_qs; },
         [](const QString& path) {
             TasteCalibration taste;
             taste.comparisons.push_back({u"atlas"_qs, u"beacon"_qs, u"atlas"_qs, writtenAt});
             return failure(taste.save(path));
         },
         "atlas", "{\n    \"comparisons\": [\n    ]\n}\n"},
    };
}

Kind kindNamed(const QString& noun)
{
    for (Kind& kind : kinds())
        if (kind.noun == noun)
            return kind;
    qFatal("no such kind");
}

// Every regular file in the program's folders and the home that holds `bytes`.
QStringList filesHolding(const QByteArray& bytes)
{
    std::set<QString> folders{test::homeDir(), locations::supportDir(), locations::configDir(), locations::cacheDir()};
    std::set<QString> found;
    for (const QString& folder : folders) {
        QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString name = entries.next();
            if (QFileInfo(name).size() == bytes.size() && test::readFile(name) == bytes)
                found.insert(QFileInfo(name).canonicalFilePath());
        }
    }
    return QStringList(found.begin(), found.end());
}

} // namespace

// Each record the program writes through a user's link is written only onto a file that is
// empty or one of its kind: other programs' files, a list, a key or a text keep every byte and
// are copied nowhere, and the user is told why nothing was written.
class LinkedRecordKindsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }

    void aLinkIsWrittenOnlyOntoTheRecordItNames_data()
    {
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        const std::vector<std::pair<const char*, QByteArray>> others{
            {"registry login",
             "{\n\t\"auths\": {\n\t\t\"registry.example.com\": {\n\t\t\t\"auth\": "
             "\"YWRhOnNlY3JldA==\"\n\t\t}\n\t}\n}"},
            {"package.json",
             "{\n  \"name\": \"shop\",\n  \"version\": \"1.0.0\",\n  \"scripts\": {\n    \"start\": "
             "\"node index.js\"\n  }\n}\n"},
            {"editor settings", "{\n    \"editor.fontSize\": 14,\n    \"files.autoSave\": \"afterDelay\"\n}"},
            {"a list", R"([{"name": "left-pad", "version": "1.3.0"}])"},
            {"private key",
             "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n"
             "-----END OPENSSH PRIVATE KEY-----\n"},
            {"text", "alias ll='ls -l'\nexport EDITOR=vi\n"},
        };
        for (const Kind& kind : kinds()) {
            for (const auto& [tag, bytes] : others)
                QTest::addRow("%s: %s", qPrintable(kind.noun), tag) << kind.noun << bytes << false;
            QTest::addRow("%s: empty", qPrintable(kind.noun)) << kind.noun << QByteArray() << true;
            QTest::addRow("%s: its own", qPrintable(kind.noun)) << kind.noun << kind.own << true;
            // A whole record holds its own members alone: one beside another program's is not its.
            if (kind.noun != u"settings"_qs && kind.own.startsWith('{'))
                QTest::addRow("%s: its own beside a registry login", qPrintable(kind.noun))
                    << kind.noun << QByteArray(kind.own).insert(1, R"("auths":{"registry.example.com":{"auth":"x"}},)")
                    << false;
        }
    }
    void aLinkIsWrittenOnlyOntoTheRecordItNames()
    {
        QFETCH(QString, noun);
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        const Kind kind = kindNamed(noun);
        const QString path = kind.path();
        const QString target = test::homeDir() + u"/dotfiles/"_qs + QString::number(qHash(QTest::currentDataTag()))
            + u'/' + QFileInfo(path).fileName();
        test::writeFile(target, held);
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(target, path));

        const QString told = kind.write(path);

        QVERIFY2(QFileInfo(path).isSymLink(), "the link was replaced");
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        const QByteArray now = test::readFile(target);
        if (written) {
            QVERIFY2(now.contains(kind.added), qPrintable(u"not written through: "_qs + told.right(2000)));
        } else {
            QCOMPARE(now, held);
            QCOMPARE(filesHolding(held), QStringList{QFileInfo(target).canonicalFilePath()});
            const QString refusal = path + u" is not written: it is a link to "_qs + target
                + u", which does not hold "_qs + kind.noun;
            QVERIFY2(told.contains(refusal), qPrintable(told.right(2000)));
        }
        QVERIFY(QFile::remove(path));
    }

    // A row's leftovers, a copy aside included, are not the next row's.
    void cleanup()
    {
        QDir(test::homeDir() + u"/dotfiles"_qs).removeRecursively();
        for (const QString& folder : {locations::supportDir(), locations::configDir()})
            for (const QString& name : QDir(folder).entryList({u"*.unreadable-*"_qs, u"*.broken-*"_qs}, QDir::Files))
                QFile::remove(folder + u'/' + name);
    }

private:
    // The ledger and the cost book tell the user in the log.
    std::optional<test::QtMessagesToLog> m_toLog;
};

TAVRIN_TEST(LinkedRecordKindsTest)
#include "LinkedRecordKindsTest.moc"
