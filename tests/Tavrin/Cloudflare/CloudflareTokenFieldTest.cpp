// The about page's token field: what is typed there is kept in the keyring, where the helper
// runs take it from, and never stays in the field.

#include "Tavrin/Cloudflare/Views/CloudflareTokenField.h"
#include "Tavrin/Cloudflare/CloudflareKeychain.h"
#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/FindButton.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

// Types a token into the field, presses Keep and asks the helper's own lookup what it would get,
// so the way from the widget through the keyring to a helper run is checked end to end. One
// data-driven test covers storing, replacing, emptying and a keyring that refuses. QtTest calls
// init and cleanup around each data row, so a row starts on a fresh in-memory keychain and sees no
// token of another.
class CloudflareTokenFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The test holds its own pointer besides the installed one, because it seeds the token and
        // sets the refusal on the fake directly.
        m_keychain = std::make_shared<MemoryKeychain>();
        Keychain::install(m_keychain);
    }
    void cleanup()
    {
        Keychain::install(nullptr);
        m_keychain.reset();
    }

    void theTypedTokenIsKeptForTheHelper_data()
    {
        QTest::addColumn<QString>("before"); // kept before; empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("failure"); // the keyring's refusal; empty: it works
        QTest::addColumn<QString>("kept"); // what the helper then gets; empty: none
        QTest::addColumn<QString>("status");
        // Two blanks on either side of the typed token must not reach the keyring.
        QTest::newRow("kept, trimmed") << ""
                                       << "  cf-token-0123456789abcdef  "
                                       << ""
                                       << "cf-token-0123456789abcdef"
                                       << "The Cloudflare token is kept in the keyring.";
        QTest::newRow("replaced") << "cf-old-0123456789abcdefgh"
                                  << "cf-new-0123456789abcdefgh"
                                  << ""
                                  << "cf-new-0123456789abcdefgh"
                                  << "The Cloudflare token is kept in the keyring.";
        // Keep on an empty field removes the token that was there; it is not ignored.
        QTest::newRow("emptied") << "cf-old-0123456789abcdefgh"
                                 << ""
                                 << ""
                                 << ""
                                 << "The Cloudflare token was removed from the keyring.";
        QTest::newRow("keyring refuses") << ""
                                         << "cf-token-0123456789abcdef"
                                         << "The collection is locked."
                                         << ""
                                         << "The keyring did not take the Cloudflare token: The collection is locked.";
    }
    void theTypedTokenIsKeptForTheHelper()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, failure);
        QFETCH(QString, kept);
        QFETCH(QString, status);
        CloudflareRig rig;
        // Seeded before the refusal is set, so that a row's refusal cannot hit its own
        // preparation.
        if (!before.isEmpty())
            QVERIFY(m_keychain->write(CloudflareKeychain::item(), before.toUtf8()));
        m_keychain->setFailure(failure);
        CloudflareTokenField field(*rig.cloudflare);
        auto* edit = field.findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setText(typed);
        QPushButton* keep = findButton(field, QStringLiteral("Keep"));
        QVERIFY(keep);
        keep->click();
        // Checked right after the click, with no waiting: the field is emptied at once, in the
        // refusing row as well.
        QCOMPARE(edit->text(), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(rig.fixture.store().state().statusLine().contains(status),
                                  qPrintable(rig.fixture.store().state().statusLine()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(keep->isEnabled(), 10000);
        // The refusal is lifted before reading back, so an empty answer means that nothing was
        // stored, not that the read was refused.
        m_keychain->setFailure({});
        const CloudflareHelper::Places places = CloudflareHelper::locate();
        QVERIFY(places.keptToken);
        // A missing token becomes an empty string here, which is how the rows write "none".
        QCOMPARE(places.keptToken().value_or(QString()), kept);
    }

private:
    std::shared_ptr<MemoryKeychain> m_keychain;
};

TAVRIN_TEST(CloudflareTokenFieldTest)
#include "CloudflareTokenFieldTest.moc"
