#include "Tavrin/Projects/Views/LandingUrlCard.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Projects/LandingCheck.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/StatusText.h"
#include "tests/Tavrin/Projects/Costs/LandingServer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// One real project in a watch folder with the lifecycle slice, a landing card on it that checks
// with the system's curl (counting the checks) and records what it opens.
struct LandingRig {
    StoreFixture fixture;
    LandingServer server;
    QString path;
    int checks = 0;
    QStringList opened; // what went to the desktop
    std::unique_ptr<LandingUrlCard> card;

    LandingRig()
    {
        fixture.store().attach<LifecycleStore>();
        const QString folder = fixture.repositories(QStringLiteral("ws"), {QStringLiteral("shop")});
        fixture.watch(folder);
        path = folder + QStringLiteral("/shop");
    }
    FolderCache row() const
    {
        for (const FolderCache& row : const_cast<StoreFixture&>(fixture).store().state().cachedFolders) {
            if (row.path == path)
                return row;
        }
        return {};
    }
    LandingUrlCard& makeCard()
    {
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        card = std::make_unique<LandingUrlCard>(fixture.store(), row());
        card->setChecker([this](QString address) {
            ++checks;
            return LandingCheck::checkOffThread(std::move(address), LandingCheck::defaultCurl());
        });
        return *card;
    }
    void save(const QString& text)
    {
        card->field()->setText(text);
        fixture.await(card->save());
    }
    // A new card (the page opened again) on a project whose record holds `address`, saved through
    // a card of its own; no check counted yet.
    LandingUrlCard& cardOnSaved(const QString& address)
    {
        makeCard();
        save(address);
        card.reset();
        checks = 0;
        return makeCard();
    }
    void settle()
    {
        QSignalSpy settled(card.get(), &LandingUrlCard::settled);
        QVERIFY(settled.wait(20000));
    }
    std::optional<QString> stored() const
    {
        const FolderCache current = row();
        return current.data ? current.data->landingUrl : std::nullopt;
    }
};

} // namespace

class LandingUrlCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutAddress()
    {
        LandingRig rig;
        LandingUrlCard& card = rig.makeCard();
        card.show();
        QCOMPARE(card.field()->text(), QString());
        QCOMPARE(rig.checks, 0);
        QCOMPARE(card.status(), std::nullopt);
        QVERIFY(!card.openButton()->isVisible());
    }

    void saveStoresThenChecks()
    {
        LandingRig rig;
        LandingUrlCard& card = rig.makeCard();
        card.show();
        const QString address = rig.server.url(QStringLiteral("/nohead"));
        rig.save(address + QStringLiteral("  "));
        QCOMPARE(rig.stored(), std::optional(address));
        QCOMPARE(card.status(), std::optional<QString>(QStringLiteral("✅ reachable (200)")));
        QVERIFY(card.statusLabel()->isVisible());
        QCOMPARE(rig.server.requests().size(), 2); // HEAD refused, then the one-byte GET
        QVERIFY(card.openButton()->isVisible());
        QVERIFY(!screenshot(card, QStringLiteral("LandingUrlCard-reachable"), QSize(640, 0)).isNull());

        // The open button opens the stored address, not an edit.
        card.field()->setText(rig.server.url(QStringLiteral("/elsewhere")));
        card.openButton()->click();
        QCOMPARE(rig.opened, QStringList{u"address "_qs + QUrl(address).toString()});

        rig.save(rig.server.url(QStringLiteral("/gone")));
        QCOMPARE(card.status(), std::optional<QString>(QStringLiteral("⚠️ not reachable (404)")));
        QVERIFY(!screenshot(card, QStringLiteral("LandingUrlCard-not-reachable"), QSize(420, 0)).isNull());

        rig.save(QString());
        QCOMPARE(rig.stored(), std::nullopt);
        QCOMPARE(card.status(), std::nullopt);
        QVERIFY(!card.openButton()->isVisible());
    }

    void onlyWebAddressesAreAsked()
    {
        LandingRig rig;
        LandingUrlCard& card = rig.makeCard();
        rig.save(QStringLiteral("ftp://shop.example/"));
        QCOMPARE(rig.stored(), std::optional<QString>(QStringLiteral("ftp://shop.example/")));
        QCOMPARE(card.status(), std::optional(statusText::shown(LandingCheck::notChecked())));
        card.show(); // shows the record again and checks it
        rig.settle();
        QCOMPARE(card.status(), std::optional(statusText::shown(LandingCheck::notChecked())));
        QVERIFY(!screenshot(card, QStringLiteral("LandingUrlCard-not-checked-narrow"), QSize(360, 0)).isNull());
        rig.save(QStringLiteral("  ")); // the record clears it; a text of spaces is no address to ask
        QCOMPARE(rig.stored(), std::nullopt);
        QCOMPARE(card.status(), std::optional(statusText::shown(LandingCheck::notChecked())));
        QVERIFY(rig.server.requests().isEmpty());
    }

    // Coming on screen shows the record again and checks it.
    void showingReloadsAndChecks()
    {
        LandingRig rig;
        const QString address = rig.server.url(QStringLiteral("/ok"));
        LandingUrlCard& card = rig.cardOnSaved(address);
        card.field()->setText(QStringLiteral("an edit"));
        card.show();
        QCOMPARE(card.field()->text(), address);
        rig.settle();
        QCOMPARE(rig.checks, 1);
        QCOMPARE(card.status(), std::optional<QString>(QStringLiteral("✅ reachable (200)")));
    }

    // Coming on screen again, the card or a new one of the same page, within a few minutes, shows
    // the answer it had and asks the user's server nothing new.
    void comingOnScreenAgainAsksNothingNew()
    {
        LandingRig rig;
        LandingUrlCard& card = rig.cardOnSaved(rig.server.url(QStringLiteral("/moved")));
        const qsizetype asked = rig.server.requests().size();
        card.show();
        rig.settle();
        QCOMPARE(rig.checks, 1);
        const qsizetype shown = rig.server.requests().size();
        QVERIFY(shown > asked);
        for (int again = 0; again < 3; ++again) {
            card.hide();
            QSignalSpy settled(&card, &LandingUrlCard::settled);
            card.show();
            QTRY_COMPARE(settled.size(), 1);
            QCOMPARE(card.status(), std::optional<QString>(QStringLiteral("✅ reachable (302)")));
        }
        rig.card.reset(); // the page opened again makes its card anew
        LandingUrlCard& made = rig.makeCard();
        QSignalSpy settled(&made, &LandingUrlCard::settled);
        made.show();
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(made.status(), std::optional<QString>(QStringLiteral("✅ reachable (302)")));
        QCOMPARE(rig.checks, 1);
        QCOMPARE(rig.server.requests().size(), shown);
    }

    // A record that cannot be written: the address stays in the field, marked, and is not checked.
    void failedWriteStaysUnsaved()
    {
        LandingRig rig;
        LandingUrlCard& card = rig.makeCard();
        QVERIFY(QDir().mkpath(ProjectScanner::recordPath(rig.path))); // a folder where the record goes
        rig.fixture.await(rig.fixture.store().cache().refreshCache());
        card.setProject(rig.row());
        rig.save(rig.server.url(QStringLiteral("/ok")));
        QVERIFY(card.unsaved());
        QCOMPARE(card.status(), std::optional<QString>(QStringLiteral("⚠️ not saved")));
        QCOMPARE(card.field()->text(), rig.server.url(QStringLiteral("/ok")));
        QCOMPARE(rig.checks, 0);
        QVERIFY(rig.server.requests().isEmpty());
        const QString status = rig.fixture.store().state().statusLine();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ ")) && status.contains(QStringLiteral("not saved")),
                 qPrintable(status));
        QVERIFY(!screenshot(card, QStringLiteral("LandingUrlCard-not-saved"), QSize(640, 0)).isNull());
    }
};

TAVRIN_TEST(LandingUrlCardTest)
#include "LandingUrlCardTest.moc"
