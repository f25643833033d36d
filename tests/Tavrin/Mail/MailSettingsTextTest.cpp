/*
 * Checks the one-line summary of the mail settings with mail off and with none, one and several
 * accounts.
 */
#include "Tavrin/Mail/MailSettingsText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The mail settings' line in the settings list.
class MailSettingsTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QString>("text");
        // Being off outranks the count: the two accounts stay in the settings but do not show.
        QTest::newRow("mail off, accounts kept") << false << 2 << QStringLiteral("Off");
        QTest::newRow("mail on, no account") << true << 0 << QStringLiteral("0 accounts");
        // Only a count of one is written as a word; zero and three keep their digit and the
        // plural.
        QTest::newRow("mail on, one account") << true << 1 << QStringLiteral("One account");
        QTest::newRow("mail on, three accounts") << true << 3 << QStringLiteral("3 accounts");
    }
    void summary()
    {
        QFETCH(bool, enabled);
        QFETCH(int, accounts);
        MailSettings settings;
        settings.enabled = enabled;
        for (int i = 0; i < accounts; ++i)
            settings.accounts.push_back({QStringLiteral("a%1").arg(i), QStringLiteral("me%1@example.com").arg(i)});
        // QTEST looks up the "text" column of the current row by itself, so that column needs no
        // QFETCH.
        QTEST(MailSettingsText::summary(settings), "text");
    }
};

TAVRIN_TEST(MailSettingsTextTest)
#include "MailSettingsTextTest.moc"
