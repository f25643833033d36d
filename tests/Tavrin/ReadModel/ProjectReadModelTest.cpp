#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <memory>
#include <type_traits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Two readings of one owner, as the doorman is several: each must be found under its own type,
// at its own address inside the owner.
class TwoReadings final : public MailSource, public UsageReading {
public:
    MailReading mailReading() const override { return {true, {QStringLiteral("me@example.org")}}; }
    bool claudeLimitTight() const override { return true; }
    QSet<QString> sessionFolders() const override { return {QStringLiteral("/work/atlas")}; }
    qsizetype sessionsWaiting(double, const QDateTime&) const override { return 0; }
    bool claudeQuotaToSpare(const QDateTime&) const override { return false; }
};

class OtherMail final : public MailSource {
public:
    MailReading mailReading() const override { return {false, {QStringLiteral("other@example.net")}}; }
};

// A reading with a watch, and an owner that rings it.
class RingReading {
public:
    virtual void watchRings(QObject* context, std::function<void()> changed) const = 0;

protected:
    ~RingReading() = default;
};

class Bell final : public QObject, public RingReading {
    Q_OBJECT

public:
    void watchRings(QObject* context, std::function<void()> changed) const override
    {
        connect(this, &Bell::rung, context, std::move(changed));
    }

Q_SIGNALS:
    void rung();
};

void watchBell(const ProjectReadModel& model, QObject* context, int& heard)
{
    model.watch<RingReading>(
        context, [&heard](const RingReading& bell, QObject* link) { bell.watchRings(link, [&heard] { ++heard; }); });
}

// Readers hold the model const: only the owners' handle provides.
template <class Model>
concept Provides = requires(Model& model)
{
    model.template provide<MailSource>(nullptr);
};
static_assert(Provides<ProjectReadModel> && !Provides<const ProjectReadModel>);
static_assert(std::is_same_v<decltype(ProjectReadModel::of(std::declval<WibbeltStore&>())), const ProjectReadModel&>);

} // namespace

// A reading is found by its type alone: nullptr until its owner provides it, that very object
// while provided, nullptr again once cleared, and each type apart from every other.
class ProjectReadModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aReadingIsFoundByItsTypeWhileProvided()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QVERIFY(!store.findSlice<ProjectReadModel>());
        QVERIFY(!ProjectReadModel::find<MailSource>(store)); // no model at all, and none attached

        const OtherMail mail;
        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        QVERIFY(!ProjectReadModel::find<MailSource>(store));
        model.provide<MailSource>(&mail);
        QCOMPARE(ProjectReadModel::find<MailSource>(store), static_cast<const MailSource*>(&mail));
        QVERIFY(!ProjectReadModel::find<UsageReading>(store));
        QCOMPARE(mailReading(store).ownAddresses, QStringList{QStringLiteral("other@example.net")});

        model.provide<MailSource>(nullptr);
        QVERIFY(!ProjectReadModel::find<MailSource>(store));
        QCOMPARE(mailReading(store), MailReading());
        model.provide<MailSource>(nullptr); // clearing what is not there changes nothing
        QVERIFY(!ProjectReadModel::find<MailSource>(store));
    }

    void eachTypeHasItsOwnPlace()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        const TwoReadings both;
        const OtherMail other;
        model.provide<UsageReading>(&both);
        QVERIFY(!ProjectReadModel::find<MailSource>(store));
        model.provide<MailSource>(&both);
        // Found at the base's own address, so that its methods answer for the right part.
        QCOMPARE(ProjectReadModel::find<MailSource>(store), static_cast<const MailSource*>(&both));
        QCOMPARE(ProjectReadModel::find<UsageReading>(store), static_cast<const UsageReading*>(&both));
        QVERIFY(claudeLimitTight(store));
        QCOMPARE(sessionFolders(store), QSet<QString>{QStringLiteral("/work/atlas")});
        QVERIFY(mailReading(store).on);

        // Another owner takes one type over; the other stays where it was.
        model.provide<MailSource>(&other);
        QCOMPARE(ProjectReadModel::find<MailSource>(store), static_cast<const MailSource*>(&other));
        QCOMPARE(ProjectReadModel::find<UsageReading>(store), static_cast<const UsageReading*>(&both));

        model.provide<UsageReading>(nullptr);
        QVERIFY(!ProjectReadModel::find<UsageReading>(store));
        QVERIFY(!claudeLimitTight(store));
        QVERIFY(sessionFolders(store).isEmpty());
        QCOMPARE(ProjectReadModel::find<MailSource>(store), static_cast<const MailSource*>(&other));
    }

    // The panel's parts, which several owners fill, are the model's own: found as soon as there
    // is a model, and read as empty before.
    void thePanelIsTheModelsOwn()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QVERIFY(!ProjectReadModel::find<PanelReading>(store));
        QVERIFY(!panelReading(store).goal.filled());

        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        QCOMPARE(ProjectReadModel::find<PanelReading>(store), static_cast<const PanelReading*>(&model.panel()));
        QCOMPARE(&ProjectReadModel::of(store), &model);
    }

    // A watch made before the owner attaches hears it once it comes; nothing while it is gone;
    // once again (not twice) when it comes back, and once when provided twice over.
    void aWatchFollowsTheOwnerAsItComesAndGoes()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        Bell bell;
        QObject reader;
        int heard = 0;
        watchBell(ProjectReadModel::of(store), &reader, heard);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 0);

        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        model.provide<RingReading>(&bell);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 1);

        model.provide<RingReading>(nullptr);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 1);

        model.provide<RingReading>(&bell);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 2);
        model.provide<RingReading>(&bell);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 3);
    }

    // Another owner taking the reading over takes the watch along: the first is heard no more.
    void anotherOwnerTakesTheWatchOver()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        Bell first;
        Bell second;
        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        model.provide<RingReading>(&first);
        QObject reader;
        int heard = 0;
        watchBell(model, &reader, heard);
        Q_EMIT first.rung();
        QCOMPARE(heard, 1);

        model.provide<RingReading>(&second);
        Q_EMIT first.rung();
        QCOMPARE(heard, 1);
        Q_EMIT second.rung();
        QCOMPARE(heard, 2);
    }

    // The watch ends with its context, owner there or not, and a later owner calls nothing.
    void aWatchEndsWithItsContext()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        Bell bell;
        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        int heard = 0;
        auto reader = std::make_unique<QObject>();
        watchBell(model, reader.get(), heard);
        model.provide<RingReading>(&bell);
        reader.reset();
        Q_EMIT bell.rung();
        model.provide<RingReading>(nullptr);
        model.provide<RingReading>(&bell);
        Q_EMIT bell.rung();
        QCOMPARE(heard, 0);
    }
};

TAVRIN_TEST(ProjectReadModelTest)
#include "ProjectReadModelTest.moc"
