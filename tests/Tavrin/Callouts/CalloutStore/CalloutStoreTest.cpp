#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

class CalloutStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSliceActsOnTheStoresDatabase()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        callouts.installCallouts(database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        QCOMPARE(&fixture.store().slice<CalloutStore>(), &callouts);
        QCOMPARE(callouts.actions().findStore(), database);
    }

    // The callouts are loaded once the provider is set up, before clipboard captures compare
    // with them; the watch's recordings follow.
    void theSliceAddsItsStartUpSteps()
    {
        StoreFixture fixture;
        QVERIFY(!fixture.store().startup().names().contains(u"loadFinds"_qs));
        fixture.store().attachOnce<CalloutStore>();
        const QStringList names = fixture.store().startup().names();
        const qsizetype provider = names.indexOf(u"setupProvider"_qs);
        QVERIFY(provider >= 0);
        QCOMPARE(names.mid(provider, 3), (QStringList{u"setupProvider"_qs, u"loadFinds"_qs, u"watchVoiceMemos"_qs}));
    }

    void aChangeOfTheCachedCalloutsIsSignalled()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        QSignalSpy changed(&callouts, &CalloutStore::calloutsChanged);
        fixture.store().reportStatus(lcStore(), QStringLiteral("something else"));
        QCOMPARE(changed.count(), 0);
        Find find;
        find.id = QUuid::createUuid();
        find.rawValue = QStringLiteral("a thought");
        callouts.setFinds(std::vector<Find>{find});
        QCOMPARE(changed.count(), 1);
        callouts.setFinds(std::vector<Find>{find}); // the same list tells nothing
        QCOMPARE(changed.count(), 1);
    }

    void editsChangeOnlyWhatTheySay_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::newRow("to an area clears the project")
            << u"area"_qs << QString() << true << u"Old title"_qs << u"idee"_qs << u"Old title → Area Clients"_qs;
        QTest::newRow("to no area keeps the project")
            << u"no area"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"idee"_qs << u"Old title → alpha"_qs;
        QTest::newRow("to a project clears the area")
            << u"project"_qs << u"/p/beta"_qs << false << u"Old title"_qs << u"idee"_qs << u"Old title → beta"_qs;
        QTest::newRow("blank title keeps it, type applies")
            << u"blank title"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"frage"_qs
            << u"Old title → alpha"_qs;
        QTest::newRow("title trimmed") << u"title"_qs << u"/p/alpha"_qs << false << u"New title"_qs << u"idee"_qs
                                       << u"New title → alpha"_qs;
        QTest::newRow("archived") << u"archive"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"idee"_qs
                                  << u"Old title → Archive"_qs;
    }
    void editsChangeOnlyWhatTheySay()
    {
        QFETCH(QString, edit);
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
        find.rawValue = QStringLiteral("raw words");
        find.title = QStringLiteral("Old title");
        find.type = ZurufType::Idee;
        find.project = QStringLiteral("/p/alpha");
        find.assignedBy = Find::Assignment::Ki;
        QVERIFY(database->insert(find));
        fixture.await(callouts.actions().loadFinds());
        QCoro::Task<bool> editing = [&]() -> QCoro::Task<bool> {
            if (edit == u"area"_qs)
                return callouts.assignZurufToArea(find.id, callouts.addArea(u"Clients"_qs));
            if (edit == u"no area"_qs)
                return callouts.assignZurufToArea(find.id, std::nullopt);
            if (edit == u"project"_qs)
                return callouts.assignZurufToProject(find.id, u"/p/beta"_qs);
            if (edit == u"blank title"_qs)
                return callouts.editZuruf(find.id, u"  \n "_qs, ZurufType::Frage);
            if (edit == u"title"_qs)
                return callouts.editZuruf(find.id, u"  New title\n"_qs, std::nullopt);
            return callouts.archiveZuruf(find.id);
        }();
        bool saved = false;
        fixture.await([&]() -> QCoro::Task<> { saved = co_await editing; }());
        QVERIFY(saved);
        const Find stored = *database->lookup(find.id).find;
        QTEST(stored.project.value_or(QString()), "project");
        QTEST(stored.area.has_value(), "area");
        QTEST(stored.title.value_or(QString()), "title");
        QTEST(enumToString(*stored.type), "type");
        QTEST(fixture.store().state().statusLine(), "status");
        if (edit.contains(u"area"_qs) || edit == u"project"_qs)
            QCOMPARE(stored.assignedBy, Find::Assignment::Du);
    }

    void deletingAnAreaLeavesItsCalloutsAndProjectsPlacedNowhere()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        const QUuid health = *callouts.addArea(u"Health"_qs);
        const QUuid work = *callouts.addArea(u"Work"_qs);
        callouts.setProject(u"/p/gym"_qs, health, true);
        std::vector<Find> finds;
        for (const auto& [area, project] : {std::pair{std::optional(health), std::optional<QString>()},
                                            std::pair{std::optional(health), std::optional(u"/p/gym"_qs)},
                                            std::pair{std::optional(work), std::optional<QString>()}}) {
            Find find;
            find.id = QUuid::createUuid();
            find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
            find.rawValue = u"thought %1"_qs.arg(finds.size());
            find.type = ZurufType::Idee;
            find.area = area;
            find.project = project;
            QVERIFY(database->insert(find));
            finds.push_back(find);
        }
        fixture.await(callouts.actions().loadFinds());
        fixture.await(callouts.deleteArea(health));
        QVERIFY(!callouts.para().areaWithId(health));
        QVERIFY(!callouts.para().areaOf(u"/p/gym"_qs));
        QVERIFY(!database->lookup(finds[0].id).find->area);
        QCOMPARE(database->lookup(finds[1].id).find->project, std::optional(u"/p/gym"_qs));
        QCOMPARE(database->lookup(finds[2].id).find->area, std::optional(work));
        // The callout that lost its area is back in the Inbox.
        QCOMPARE(callouts.eingangZurufe().size(), size_t(1));
        QCOMPARE(callouts.eingangZurufe().front().id, finds[0].id);
    }
};

TAVRIN_TEST(CalloutStoreTest)
#include "CalloutStoreTest.moc"
