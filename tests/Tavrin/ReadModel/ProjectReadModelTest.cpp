#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/DisplayReading.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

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
        ProjectReadModel& model = ProjectReadModel::of(store);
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
        ProjectReadModel& model = ProjectReadModel::of(store);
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

    // The display's and the panel's parts, which several owners fill, are the model's own: found
    // as soon as there is a model, and read as empty before.
    void theDisplayAndThePanelAreTheModelsOwn()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QVERIFY(!ProjectReadModel::find<DisplayReading>(store));
        QVERIFY(!displayReading(store).openGoals);
        QVERIFY(!panelReading(store).goal.filled());

        ProjectReadModel& model = ProjectReadModel::of(store);
        QCOMPARE(ProjectReadModel::find<DisplayReading>(store), static_cast<const DisplayReading*>(&model.display()));
        QCOMPARE(ProjectReadModel::find<PanelReading>(store), static_cast<const PanelReading*>(&model.panel()));
        model.display().openGoals = [] { return std::vector<DisplayGoal>{{QStringLiteral("Ship"), {}, {}}}; };
        QCOMPARE(displayReading(store).openGoals().size(), std::size_t(1));
    }
};

TAVRIN_TEST(ProjectReadModelTest)
#include "ProjectReadModelTest.moc"
