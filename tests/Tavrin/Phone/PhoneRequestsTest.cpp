#include "Tavrin/Phone/PhoneRequests.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "common/EnumText.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QString kioskPath = QStringLiteral("/p/kiosk");

// The callouts of a store with the project "Kiosk" and the areas "Health" and "Home", each
// test's own callout database and PARA book.
struct RequestDesk {
    test::StoreFixture fixture;
    CalloutStore* callouts = nullptr;
    std::shared_ptr<FindStore> database;
    QDateTime clock = QDateTime::fromString(QStringLiteral("2026-05-02T12:00:00Z"), Qt::ISODate);

    RequestDesk()
    {
        callouts = &fixture.store().attachOnce<CalloutStore>();
        database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        callouts->installCallouts(database, [this] { return clock; });
        callouts->para().loadPara(fixture.root() + QStringLiteral("/para.json"));
        FolderCache kiosk;
        kiosk.id = QUuid::createUuid();
        kiosk.displayName = QStringLiteral("Kiosk");
        kiosk.path = kioskPath;
        fixture.store().setCachedFolders({kiosk});
        callouts->para().addArea(QStringLiteral("Health"));
        callouts->para().addArea(QStringLiteral("Home"));
    }

    // An Inbox callout captured `minutesAgo` before the clock.
    QUuid stored(const QString& raw, std::optional<QString> title, int minutesAgo = 0)
    {
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = clock.addSecs(-60 * minutesAgo);
        find.rawValue = raw;
        find.title = std::move(title);
        find.status = Find::Status::New;
        [&] { QVERIFY(database->insert(find)); }();
        return find.id;
    }

    void load() { fixture.await(callouts->actions().loadFinds()); }

    // After every change queued before it has run: the callout as listed.
    Find settled(const QUuid& id)
    {
        fixture.await([](CalloutStore* c, QUuid of) -> QCoro::Task<> {
            const auto unchanged = [](Find&) {};
            co_await c->actions().mutate(of, unchanged);
        }(callouts, id));
        for (const Find& find : callouts->finds()) {
            if (find.id == id)
                return find;
        }
        return {};
    }

    QString areaName(const std::optional<QUuid>& id) const
    {
        const ParaBook::Area* area = id ? callouts->para().book().areaWithId(*id) : nullptr;
        return area ? area->name : QStringLiteral("-");
    }

    bool snoozed(const QUuid& id) const
    {
        return callouts->para().book().snoozed.value(uuids::toText(id))
            == clock.addSecs(CalloutFollowUp::snoozeSeconds);
    }
};

std::optional<QString> given(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

class PhoneRequestsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A callout "call the dentist" titled "Dentist", in the Inbox, gets one request.
    void aRequestChangesTheCalloutItConcerns_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("wantTitle");
        QTest::addColumn<QString>("wantType");
        QTest::addColumn<QString>("wantStatus");
        QTest::addColumn<QString>("wantProject");
        QTest::addColumn<QString>("wantArea");
        QTest::addColumn<bool>("wantSnoozed");
        QTest::addColumn<QString>("wantText");

        const QString none;
        QTest::newRow("done with a title")
            << QStringLiteral("done") << none << none << none << QStringLiteral("Dentist Monday") << none
            << QStringLiteral("Dentist Monday") << QStringLiteral("-") << QStringLiteral("used") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("edit with a blank title")
            << QStringLiteral("edit") << none << none << none << QStringLiteral("   ") << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("edit with a type")
            << QStringLiteral("edit") << none << none << none << none << QStringLiteral("idee")
            << QStringLiteral("Dentist") << QStringLiteral("idee") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("edit with an unknown type")
            << QStringLiteral("edit") << none << none << none << none << QStringLiteral("poem")
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("assign to a known path")
            << QStringLiteral("assign") << kioskPath << none << none << none << none << QStringLiteral("Dentist")
            << QStringLiteral("-") << QStringLiteral("new") << kioskPath << QStringLiteral("-") << false
            << QStringLiteral("-");
        QTest::newRow("assign to a name")
            << QStringLiteral("assign") << QStringLiteral("Kiosk") << none << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("area") << QStringLiteral("area") << none << QStringLiteral("Home") << none << none << none
                              << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new")
                              << QStringLiteral("-") << QStringLiteral("Home") << false << QStringLiteral("-");
        QTest::newRow("unknown area") << QStringLiteral("area") << none << QStringLiteral("Work") << none << none
                                      << none << QStringLiteral("Dentist") << QStringLiteral("-")
                                      << QStringLiteral("new") << QStringLiteral("-") << QStringLiteral("-") << false
                                      << QStringLiteral("-");
        QTest::newRow("unknown action with a type")
            << QStringLiteral("frobnicate") << none << none << none << none << QStringLiteral("frage")
            << QStringLiteral("Dentist") << QStringLiteral("frage") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("delete with a title")
            << QStringLiteral("delete") << none << none << none << QStringLiteral("Gone") << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("discard") << QStringLiteral("discard") << none << none << none << none << none
                                 << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("archived")
                                 << QStringLiteral("-") << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("reopen") << QStringLiteral("reopen") << none << none << none << none << none
                                << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("reviewed")
                                << QStringLiteral("-") << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("answer later without text")
            << QStringLiteral("answer") << QStringLiteral("Later") << none << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << true << QStringLiteral("-");
        QTest::newRow("answer later naming a project")
            << QStringLiteral("answer") << QStringLiteral("Later") << none << QStringLiteral("for the kiosk") << none
            << none << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << kioskPath
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("answer brand new")
            << QStringLiteral("answer") << QStringLiteral("Brand New") << none << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("neu") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("answer forget it")
            << QStringLiteral("answer") << QStringLiteral("Forget It") << none << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("archived") << QStringLiteral("-")
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("answer a project's name")
            << QStringLiteral("answer") << QStringLiteral("Kiosk") << none << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << kioskPath
            << QStringLiteral("-") << false << QStringLiteral("-");
        QTest::newRow("answer an area's name")
            << QStringLiteral("answer") << none << QStringLiteral("Health") << none << none << none
            << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new") << QStringLiteral("-")
            << QStringLiteral("Health") << false << QStringLiteral("-");
        QTest::newRow("answer fitting nothing")
            << QStringLiteral("answer") << QStringLiteral("Garden") << none << QStringLiteral("  after the holidays ")
            << none << none << QStringLiteral("Dentist") << QStringLiteral("-") << QStringLiteral("new")
            << QStringLiteral("-") << QStringLiteral("-") << true
            << QStringLiteral("Answer: after the holidays\ncall the dentist");
    }
    void aRequestChangesTheCalloutItConcerns()
    {
        QFETCH(QString, action);
        QFETCH(QString, project);
        QFETCH(QString, area);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, type);
        RequestDesk desk;
        const QUuid id = desk.stored(QStringLiteral("call the dentist"), QStringLiteral("Dentist"));
        desk.load();
        ZurufRequest request{id, action, given(project), given(area), given(text), given(title), given(type)};
        PhoneRequests::apply(*desk.callouts, request, desk.clock);
        const Find after = desk.settled(id);
        QCOMPARE(after.id, id);
        QTEST(after.title.value_or(QString()), "wantTitle");
        QTEST(after.type ? enumToString(*after.type) : QStringLiteral("-"), "wantType");
        QTEST(enumToString(after.status), "wantStatus");
        QTEST(after.project.value_or(QStringLiteral("-")), "wantProject");
        QTEST(desk.areaName(after.area), "wantArea");
        QTEST(desk.snoozed(id), "wantSnoozed");
        QTEST(after.text.value_or(QStringLiteral("-")), "wantText");
        const bool placed = after.project || after.area;
        QCOMPARE(after.assignedBy == Find::Assignment::Du, placed);
    }

    // A callout this computer does not hold is left alone: no change, no put-off question.
    void anAnswerForACalloutNotHeldHereDoesNothing()
    {
        RequestDesk desk;
        const QUuid elsewhere = QUuid::createUuid();
        PhoneRequests::apply(*desk.callouts, {elsewhere, QStringLiteral("answer"), QStringLiteral("Later")},
                             desk.clock);
        QVERIFY(desk.callouts->para().book().snoozed.isEmpty());
        QVERIFY(desk.callouts->finds().empty());
    }

    // Ten questions at most, newest first; none for a callout without a title, one carrying a
    // card, or one put off past now (a snooze ending now holds nothing back).
    void theQuestionsAreTheNewestOpenInboxCallouts()
    {
        RequestDesk desk;
        std::vector<QUuid> ids;
        for (int i = 0; i < 12; ++i)
            ids.push_back(desk.stored(QStringLiteral("thought %1").arg(i), QStringLiteral("Thought %1").arg(i), i));
        const QUuid untitled = desk.stored(QStringLiteral("no title"), std::nullopt, 0);
        desk.callouts->para().changePara([&](ParaBook& book) {
            book.snoozed.insert(uuids::toText(ids[1]), desk.clock.addSecs(60));
            book.snoozed.insert(uuids::toText(ids[2]), desk.clock);
        });
        desk.load();
        const std::vector<CalloutFollowUp::Rueckfrage> questions = PhoneRequests::rueckfragen(*desk.callouts, {ids[0]},
                                                                                              desk.clock);
        QStringList titles;
        for (const CalloutFollowUp::Rueckfrage& question : questions) {
            QVERIFY(question.id != untitled);
            titles << question.title;
        }
        QCOMPARE(titles,
                 QStringList({"Thought 2", "Thought 3", "Thought 4", "Thought 5", "Thought 6", "Thought 7", "Thought 8",
                              "Thought 9", "Thought 10", "Thought 11"}));
        QCOMPARE(questions.front().question, QStringLiteral("Where does “Thought 2” belong?"));
        QCOMPARE(questions.front().options, QStringList({"Brand New", "Later", "Forget It"}));
    }
};

TAVRIN_TEST(PhoneRequestsTest)
#include "PhoneRequestsTest.moc"
