#include "Tavrin/Phone/PhoneSnapshot.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;

namespace {

const QString snapshotMacId = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");

FolderCache projectRow(const QString& name, std::optional<qint64> staleDays)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QStringLiteral("/p/") + name.toLower();
    WibbeltData data;
    data.git.staleDays = staleDays;
    row.data = data;
    return row;
}

// A store with its callouts, PARA book, steering rows and cards, all of the test's own.
struct SnapshotDesk {
    test::StoreFixture fixture;
    CalloutStore* callouts = nullptr;
    std::shared_ptr<FindStore> database;
    QDateTime clock = QDateTime::currentDateTimeUtc();

    SnapshotDesk()
    {
        callouts = &fixture.store().attachOnce<CalloutStore>();
        database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        callouts->installCallouts(database, [this] { return clock; });
        callouts->para().loadPara(fixture.root() + QStringLiteral("/para.json"));
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<RemoteOrderStore>(*callouts, fixture.root() + QStringLiteral("/cards.json"));
    }

    Find stored(Find find)
    {
        find.id = QUuid::createUuid();
        if (!find.capturedAt.isValid())
            find.capturedAt = clock;
        [&] { QVERIFY(database->insert(find)); }();
        return find;
    }

    QByteArray text()
    {
        fixture.await(callouts->actions().loadFinds());
        return PhoneSnapshot::gather(fixture.store(), *callouts, snapshotMacId, QStringLiteral("desk"), clock).json();
    }

    QJsonObject object() { return QJsonDocument::fromJson(text()).object(); }
};

Find textCallout(const QString& raw)
{
    Find find;
    find.rawValue = raw;
    find.status = Find::Status::New;
    return find;
}

QJsonObject byId(const QJsonArray& array, const QUuid& id)
{
    for (const QJsonValue& value : array) {
        if (value.toObject().value(QStringLiteral("id")).toString() == uuids::toText(id))
            return value.toObject();
    }
    return {};
}

} // namespace

class PhoneSnapshotTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anEmptyStoreGivesEmptyGroups()
    {
        SnapshotDesk desk;
        const QByteArray expected = "{\"archiv\":[],\"bereiche\":[],\"eingang\":[],\"info\":{},\"mac\":{\"id\":\""
            + snapshotMacId.toUtf8()
            + "\",\"name\":\"desk\"},\"projekte\":[],\"ressourcen\":[],\"rueckfragen\":[],\"undo\":[],\"vocab\":[]}";
        QCOMPARE(desk.text(), expected);
    }

    // Titles, texts, links and closed callouts as the phone reads them, and where they are listed.
    void calloutsAreListedWhereThePhoneLooks()
    {
        SnapshotDesk desk;
        const FolderCache kiosk = projectRow(QStringLiteral("Kiosk"), 2);
        desk.fixture.store().setCachedFolders({kiosk});
        const QUuid health = *desk.callouts->para().addArea(QStringLiteral("Health"));
        desk.callouts->para().setProject(QStringLiteral("/gone/garden"), health, true);

        Find untitled = desk.stored(textCallout(QStringLiteral("  buy a kettle  ")));
        Find same = textCallout(QStringLiteral("raw words"));
        same.title = QStringLiteral("Call Anna");
        same.text = QStringLiteral("Call Anna");
        same = desk.stored(same);
        Find link = textCallout(QStringLiteral("https://example.org/read"));
        link.kind = Find::Kind::Url;
        link.title = QStringLiteral("A page");
        link.answer = QString(700, u'a');
        link = desk.stored(link);
        Find kept = textCallout(QStringLiteral("remember the key code"));
        kept.type = ZurufType::Merken;
        kept.project = kiosk.path;
        kept = desk.stored(kept);
        Find idea = textCallout(QStringLiteral("a kiosk idea"));
        idea.type = ZurufType::Idee;
        idea.project = kiosk.path;
        idea = desk.stored(idea);
        Find closed = textCallout(QStringLiteral("went to the doctor"));
        closed.area = health;
        closed.status = Find::Status::Used;
        closed = desk.stored(closed);

        const QJsonObject snapshot = desk.object();
        const QJsonObject first = byId(snapshot.value(QStringLiteral("eingang")).toArray(), untitled.id);
        QCOMPARE(first.value(QStringLiteral("title")).toString(), QStringLiteral("  buy a kettle  "));
        QCOMPARE(first.value(QStringLiteral("text")).toString(), QStringLiteral("buy a kettle"));
        QVERIFY(!byId(snapshot.value(QStringLiteral("eingang")).toArray(), same.id).contains(QStringLiteral("text")));

        const QJsonObject page = byId(snapshot.value(QStringLiteral("ressourcen")).toArray(), link.id);
        QCOMPARE(page.value(QStringLiteral("link")).toString(), link.rawValue);
        QVERIFY(!page.contains(QStringLiteral("text")));
        QCOMPARE(page.value(QStringLiteral("answer")).toString().size(), 600);
        const QJsonObject note = byId(snapshot.value(QStringLiteral("ressourcen")).toArray(), kept.id);
        QCOMPARE(note.value(QStringLiteral("project")).toString(), QStringLiteral("Kiosk"));

        const QJsonArray projects = snapshot.value(QStringLiteral("projekte")).toArray();
        QCOMPARE(projects.size(), 1);
        const QJsonArray listed = projects[0].toObject().value(QStringLiteral("zurufe")).toArray();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].toObject().value(QStringLiteral("id")).toString(), uuids::toText(idea.id));

        const QJsonObject area = snapshot.value(QStringLiteral("bereiche")).toArray()[0].toObject();
        QCOMPARE(area.value(QStringLiteral("projects")).toArray(), QJsonArray({QStringLiteral("garden")}));
        QVERIFY(area.value(QStringLiteral("zurufe")).toArray().isEmpty());
        const QJsonObject done = byId(snapshot.value(QStringLiteral("archiv")).toArray(), closed.id);
        QCOMPARE(done.value(QStringLiteral("closed")).toBool(), true);
        QVERIFY(snapshot.value(QStringLiteral("info")).toObject().contains(kiosk.path));
    }

    // A copied key or a link with its password reaches the phone masked.
    void secretsReachThePhoneMasked()
    {
        SnapshotDesk desk;
        const Find copied = desk.stored(
            textCallout(QStringLiteral("GITHUB_TOKEN=ghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d")));
        Find link = textCallout(QStringLiteral("https://anna:s3cr3t@git.example.com/repo"));
        link.kind = Find::Kind::Url;
        link.title = QStringLiteral("Repository");
        link.answer = QStringLiteral("Clone it with the key AKIAIOSFODNN7EXAMPLE.");
        link = desk.stored(link);
        Find titled = textCallout(QStringLiteral("see xoxb-313721590109-jIg8xNbe3nNyjOq9wMxEhh2F"));
        titled.title = QStringLiteral("Slack bot");
        titled = desk.stored(titled);

        const QJsonObject snapshot = desk.object();
        const QJsonArray inbox = snapshot.value(QStringLiteral("eingang")).toArray();
        QCOMPARE(byId(inbox, copied.id).value(QStringLiteral("title")).toString(), QStringLiteral("GITHUB_TOKEN=***"));
        QCOMPARE(byId(inbox, titled.id).value(QStringLiteral("text")).toString(), QStringLiteral("see xoxb-***"));
        const QJsonObject page = byId(snapshot.value(QStringLiteral("ressourcen")).toArray(), link.id);
        QCOMPARE(page.value(QStringLiteral("link")).toString(),
                 QStringLiteral("https://anna:***@git.example.com/repo"));
        QCOMPARE(page.value(QStringLiteral("answer")).toString(), QStringLiteral("Clone it with the key AKIA***."));
    }

    // The follow-up questions stand after the open cards.
    void questionsFollowTheOpenCards()
    {
        SnapshotDesk desk;
        Find titled = textCallout(QStringLiteral("where does this go"));
        titled.title = QStringLiteral("Where this goes");
        titled = desk.stored(titled);
        const QJsonArray asks = desk.object().value(QStringLiteral("rueckfragen")).toArray();
        QCOMPARE(asks.size(), 1);
        QCOMPARE(asks[0].toObject().value(QStringLiteral("question")).toString(),
                 QStringLiteral("Where does “Where this goes” belong?"));
        QVERIFY(!asks[0].toObject().contains(QStringLiteral("kind")));
    }

    // The aliases of the 80 most recently committed projects, once each, in order.
    void theVocabularyComesFromTheRecentProjects()
    {
        std::vector<FolderCache> folders;
        ParaBook book;
        for (int i = 0; i < 81; ++i) {
            folders.push_back(
                projectRow(QStringLiteral("P%1").arg(i), i == 0 ? std::nullopt : std::optional<qint64>(i)));
            book.vocab[folders.back().path].aliases = {QStringLiteral("alias %1").arg(i, 2, 10, QLatin1Char('0'))};
        }
        book.vocab[folders[1].path].aliases.append(QStringLiteral("shared"));
        book.vocab[folders[2].path].aliases.append(QStringLiteral("shared"));
        const QStringList vocab = PhoneSnapshot::vocabOf(folders, book);
        QCOMPARE(vocab.size(), 81);
        QVERIFY(!vocab.contains(QStringLiteral("alias 00"))); // no commit date: last, and left out
        QCOMPARE(vocab.first(), QStringLiteral("alias 01"));
        QCOMPARE(vocab.last(), QStringLiteral("shared"));
    }
};

TAVRIN_TEST(PhoneSnapshotTest)
#include "PhoneSnapshotTest.moc"
