#include "Tavrin/Ideas/MirevoKeychain.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A keychain that takes a first value and then refuses every change but reads.
class SettlingKeychain final : public Keychain {
public:
    KeychainLookup read(const KeychainItem& item) override { return m_store.read(item); }
    KeychainResult write(const KeychainItem& item, const QByteArray& value) override
    {
        if (m_refuse)
            return KeychainResult::failure(u"The keychain is locked."_qs);
        return m_store.write(item, value);
    }
    KeychainResult remove(const KeychainItem& item) override { return m_store.remove(item); }
    void refuse() { m_refuse = true; }

private:
    test::MemoryKeychain m_store;
    bool m_refuse = false;
};

} // namespace

class MirevoKeychainTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemIsNamedAfterTheBundle()
    {
        const KeychainItem item = MirevoKeychain::item();
        QVERIFY2(item.service.endsWith(u".unbundled.mirevo"_qs), qPrintable(item.service));
        QCOMPARE(item.account, u"token"_qs);
    }

    // A new sign-in the keychain does not take leaves the user signed in with the old token.
    void aRefusedWriteKeepsTheToken()
    {
        auto keychain = std::make_shared<SettlingKeychain>();
        Keychain::install(keychain);
        QVERIFY(MirevoKeychain::write(u"first"_qs));
        keychain->refuse();
        QVERIFY(!MirevoKeychain::write(u"second"_qs));
        QCOMPARE(MirevoKeychain::read(), std::optional(u"first"_qs));
        MirevoKeychain::forget();
        QVERIFY(!MirevoKeychain::read());
    }

    void environmentTokenOnlyForALocalService()
    {
        auto keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(keychain);
        QVERIFY(MirevoKeychain::write(u"stored"_qs));
        const test::ScopedVariable token("BRUMMHOLT_MIREVO_TOKEN", "from-env");
        {
            const test::ScopedVariable address("BRUMMHOLT_MIREVO_URL", "http://127.0.0.1:1");
            QCOMPARE(MirevoKeychain::read(), std::optional(u"from-env"_qs));
        }
        const test::ScopedVariable address("BRUMMHOLT_MIREVO_URL", "https://mirevo.example");
        QCOMPARE(MirevoKeychain::read(), std::optional(u"stored"_qs));
    }

    void cleanup() { Keychain::install(nullptr); }
};

TAVRIN_TEST(MirevoKeychainTest)
#include "MirevoKeychainTest.moc"
