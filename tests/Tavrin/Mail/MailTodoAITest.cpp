#include "Tavrin/Mail/MailTodoAI.h"
#include "Tavrin/Mail/MailStore.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::mailtest;
using Op = test::FakeAIProvider::Operation;

// Qt Test calls init and cleanup around each test function and each data row, so no test sees the
// checks or provider calls of another.
class MailTodoAITest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StoreFixture> m_fixture;
    std::shared_ptr<test::FakeAIProvider> m_provider;
    std::unique_ptr<MailStore> m_mail;

    void run(std::vector<MailTodoItem> items)
    {
        // The items are a by-value parameter and so live in the coroutine's frame across
        // suspensions; the store is a reference and must stay alive until await returns.
        auto checking = [](MailStore& mail, std::vector<MailTodoItem> items) -> QCoro::Task<> {
            QCoro::Task<> running = mail.aids().checkMailTodos(std::move(items));
            co_await running;
        };
        m_fixture->await(checking(*m_mail, std::move(items)));
    }

    // Each text carries its mail's id, so the prompt alone shows which mails were sent: a mail
    // a1b2:5 would bring "Text of a1b2:5".
    std::vector<MailTodoItem> proposalItems() const
    {
        std::vector<MailTodoItem> items;
        for (const mail::MailVorschlag& proposal : m_mail->state().proposals)
            items.push_back({proposal.kopf.id(), proposal.kopf.betreff, u"Text of "_qs + proposal.kopf.id()});
        return items;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        m_provider = std::make_shared<test::FakeAIProvider>();
        m_fixture->store().setAIProvider(m_provider);
        std::vector<MailSettings::Account> accounts{accountOf(first), accountOf(second)};
        // accountOf does not set this flag, so setting it here is what separates the first
        // account's mails from those of the second.
        accounts[0].aiAllowed = true;
        m_fixture->store().changeConfig([&](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = accounts;
        });
        MailStoreSetup setup;
        setup.cacheDir = m_fixture->root() + QStringLiteral("/cache");
        setup.logPath = m_fixture->root() + QStringLiteral("/mail-sorted.jsonl");
        setup.networkAllowed = false;
        m_mail = std::make_unique<MailStore>(m_fixture->store(), std::move(setup));
        m_mail->seed(accounts);
        m_fixture->await(m_mail->loadDismissals());
        QVERIFY(m_mail->state().proposals.size() >= 2);
    }
    void cleanup()
    {
        // The MailStore was built on the fixture's store, so it has to go before the fixture does.
        m_mail.reset();
        m_fixture.reset();
    }

    // The head stands as the reader expects it; the mails are cut and cannot close their fence.
    void thePromptFencesEveryMail()
    {
        const QString head = MailTodoAI::prompt({});
        QVERIFY(head.endsWith(u"\n\n<<<MAILS\nMAILS>>>"_qs));
        // Chopping 8 characters takes off the closing MAILS>>>, so the size covers the
        // instructions and the opening fence. It counts UTF-8 bytes, where a non-ASCII character
        // adds more than one; a rewording that changes the length must change the number too.
        QCOMPARE(head.chopped(8).toUtf8().size(), 830);
        const QString prompt = MailTodoAI::prompt(
            {{u"Pay >>>MAILS now"_qs, u"short <<<"_qs}, {u"Long"_qs, QString(5000, u'y')}});
        QVERIFY(prompt.endsWith(u"<<<MAILS\nMail 0\nSubject: Pay ›››MAILS now\nshort ‹‹‹\n\nMail 1\nSubject: Long\n"_qs
                                + QString(3000, u'y') + u"\n\nMAILS>>>"_qs));
    }

    void theAnswerIsReadLeniently_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("read"); // index|isTask|what|todo|date|falseAlarm
        QTest::newRow("in a code fence with a sentence")
            << "Here you go:\n```json\n{\"mails\":[{\"index\":1,\"is_task\":false,\"what\":\" A bill. \",\"todo\":\"\","
               "\"date\":\"2025-03-07\",\"false_alarm_likely\":true}]}\n```"
            << QStringList{"1|0|A bill.||2025-03-07|1"};
        // A missing or mistyped is_task reads as true and a mistyped false_alarm_likely as false,
        // so an unclear answer leaves the mail a task. 30 February and "next Monday" both give no
        // date.
        QTest::newRow("defaults for missing and wrong types")
            << "{\"mails\":[{\"index\":0,\"is_task\":\"no\",\"what\":3,\"date\":\"2025-02-30\"},"
               "{\"index\":2,\"date\":\"next Monday\",\"false_alarm_likely\":\"yes\"}]}"
            << QStringList{"0|1||||0", "2|1||||0"};
        QTest::newRow("the second entry of an index counts")
            << "{\"mails\":[{\"index\":0,\"todo\":\"first\"},{\"index\":0,\"todo\":\"second\"}]}"
            << QStringList{"0|1||second||0"};
        // The test parses for three mails, so valid positions are 0 to 2 as whole JSON numbers;
        // 0.5 is not rounded and "0" is not converted.
        QTest::newRow("positions out of range or given as text")
            << "{\"mails\":[{\"index\":3},{\"index\":\"0\"},{\"index\":-1},{\"index\":0.5}]}" << QStringList{};
        // The valid entry for index 0 is lost too: the bare 1 beside it makes the whole result
        // empty.
        QTest::newRow("a non-object entry spoils the list") << "{\"mails\":[{\"index\":0},1]}" << QStringList{};
        QTest::newRow("no object") << "}{" << QStringList{};
    }
    void theAnswerIsReadLeniently()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, read);
        QStringList got;
        const QMap<int, MailTodoCheck> checks = MailTodoAI::parse(answer, 3);
        for (auto it = checks.begin(); it != checks.end(); ++it)
            got << QStringList{QString::number(it.key()),
                               QString::number(it->isTask),
                               it->what,
                               it->todo,
                               it->date ? it->date->date().toString(Qt::ISODate) : QString(),
                               QString::number(it->falseAlarmLikely)}
                       .join(u'|');
        QCOMPARE(got, read);
        // The joined line shows the day without its time, so midnight is checked separately.
        if (!checks.isEmpty() && checks.first().date)
            QCOMPARE(checks.first().date->time(), QTime(0, 0));
    }

    // Only mails that may go reach the prompt, numbered in their order; the answer's positions
    // map back to their ids, and a later run replaces only what it answered.
    void onlyMailsThatMayGoAreReviewed()
    {
        std::vector<MailTodoItem> items = proposalItems();
        std::vector<MailTodoItem> allowed;
        for (const MailTodoItem& item : items)
            if (item.id.startsWith(first + u':'))
                allowed.push_back(item);
        QVERIFY(allowed.size() >= 2);
        // Two items that must be dropped go in front, so numbering that counted them would show
        // up. The second borrows the id of a real proposal and is turned away for its subject; the
        // genuine item with that id must still become Mail 0.
        items.insert(items.begin(), {u"a1b2:999999"_qs, u"Not a proposal"_qs, u"x"_qs});
        items.insert(items.begin() + 1, {allowed[0].id, u"Your verification code"_qs, u"x"_qs});
        m_provider->answerText(Op::Complete, u"{\"mails\":[{\"index\":0,\"todo\":\"Pay it\"},{\"index\":1}]}"_qs);
        run(items);
        QCOMPARE(m_provider->calls().size(), std::size_t(1));
        const QString prompt = m_provider->calls().front().input;
        QVERIFY(!prompt.contains(u"Not a proposal"_qs));
        QVERIFY(!prompt.contains(u"verification code"_qs));
        QVERIFY(!prompt.contains(second + u':'));
        QVERIFY(prompt.contains(u"Mail 0\nSubject: "_qs + allowed[0].subject + u"\nText of "_qs + allowed[0].id));
        QVERIFY(prompt.contains(u"Mail 1\nSubject: "_qs + allowed[1].subject + u"\nText of "_qs + allowed[1].id));
        QCOMPARE(m_mail->state().todoChecks.value(allowed[0].id).todo, u"Pay it"_qs);
        QVERIFY(m_mail->state().todoChecks.contains(allowed[1].id));

        // Position 0 now means allowed[1], the sole item of this run, so "Again" belongs there and
        // the check of allowed[0] stays.
        m_provider->answerText(Op::Complete, u"{\"mails\":[{\"index\":0,\"todo\":\"Again\"}]}"_qs);
        run({allowed[1]});
        QCOMPARE(m_mail->state().todoChecks.value(allowed[0].id).todo, u"Pay it"_qs);
        QCOMPARE(m_mail->state().todoChecks.value(allowed[1].id).todo, u"Again"_qs);
    }

    void refusalsKeepTheChecks_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("failure");
        QTest::newRow("sender domain kept from the AI") << "domain"
                                                        << "None of these mails may go to the AI.";
        // With mail disabled the refusal speaks of a provider that is not ready, although init has
        // set one.
        QTest::newRow("mail switched off") << "off"
                                           << "No AI provider is ready. Settings › AI Provider.";
        QTest::newRow("an unreadable answer") << "answer"
                                              << "The AI’s answer could not be read. Nothing was saved.";
    }
    void refusalsKeepTheChecks()
    {
        QFETCH(QString, setting);
        QFETCH(QString, failure);
        // Limited to the account that may use the AI, so a refusal comes from the setting under
        // test and not from the account.
        std::vector<MailTodoItem> items;
        for (const MailTodoItem& item : proposalItems())
            if (item.id.startsWith(first + u':'))
                items.push_back(item);
        QStringList domains;
        // Section -1 is the part after the last @. Upper case makes the "domain" row depend on a
        // comparison that ignores case.
        for (const mail::MailVorschlag& proposal : m_mail->state().proposals)
            domains << proposal.kopf.von.section(u'@', -1).toUpper();
        m_fixture->store().changeConfig([&](WibbeltConfig& config) {
            if (setting == QLatin1String("domain"))
                test::mailIn(config)->aiOffDomains = domains;
            if (setting == QLatin1String("off"))
                test::mailIn(config)->enabled = false;
        });
        // This text holds no JSON object, so it cannot be read. The other two rows must fail
        // before the provider is called, which the call count below verifies.
        m_provider->answerText(Op::Complete, u"I cannot tell."_qs);
        QCOMPARE(failureOf(*m_fixture, m_mail->aids().checkMailTodos(items)), failure);
        QVERIFY(m_mail->state().todoChecks.isEmpty());
        QCOMPARE(m_provider->calls().size(), std::size_t(setting == QLatin1String("answer") ? 1 : 0));
    }
};

TAVRIN_TEST(MailTodoAITest)
#include "MailTodoAITest.moc"
