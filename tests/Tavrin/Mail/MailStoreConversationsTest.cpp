#include "Tavrin/Mail/MailStoreConversations.h"
#include "MailKit/ImapError.h"
#include "tests/Tavrin/Mail/MailPartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::mailtest;

// The conversations part on its own: a seeded slice answers from the demo texts it keeps and
// never goes online; an unseeded one in a test instance refuses.
class MailStoreConversationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOneMail_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<bool>("known"); // the mail is among the demo texts
        QTest::addColumn<QString>("failure"); // empty: the text is read
        const QString notFound = QString::fromUtf8(mail::ImapError(mail::ImapError::Kind::NotFound).what());
        const QString blocked = QString::fromUtf8(
            mail::ImapError::blocked(QStringLiteral("network in a test instance")).what());
        QTest::newRow("seeded, a demo mail") << true << true << QString();
        QTest::newRow("seeded, no such mail") << true << false << notFound;
        QTest::newRow("not seeded, offline") << false << true << blocked;
    }
    void readsOneMail()
    {
        QFETCH(bool, seeded);
        QFETCH(bool, known);
        QFETCH(QString, failure);
        MailPartFixture parts;
        parts.state.seeded = seeded;
        MailStoreConversations conversations(parts.state, parts.calls);
        const QHash<QString, mail::MailVolltext> texts = MailDemo::texts(parts.state.koepfe, first,
                                                                         QStringLiteral("owner@example.org"));
        QVERIFY(!texts.isEmpty());
        conversations.seedTexts(texts);
        const QString id = known ? texts.constBegin().key() : first + QStringLiteral(":999999");
        const qint64 uid = id.section(QLatin1Char(':'), 1).toLongLong();

        std::optional<mail::MailVolltext> read;
        auto reading = [&]() -> QCoro::Task<> { read = co_await conversations.readOne(first, uid); };
        QCOMPARE(failureOf(parts.store, reading()), failure.isEmpty() ? QStringLiteral("(no failure)") : failure);
        if (failure.isEmpty()) {
            QVERIFY(read);
            QCOMPARE(read->betreff, texts.value(id).betreff);
        }
    }
};

TAVRIN_TEST(MailStoreConversationsTest)
#include "MailStoreConversationsTest.moc"
