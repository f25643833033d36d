/*
 * Checks how MailEntwurf turns a draft into the raw bytes of a mail and which drafts it refuses.
 * The tests of roh() start from one valid draft, change some fields and pass a fixed time; a draft
 * that breaks a rule makes it throw MailEntwurfProblem. Results are checked as bytes and in part
 * by reading them back with MimeMessage, so writer and reader have to agree. The subject of a
 * reply comes from a separate function, tested last.
 */
#include "MailKit/MailEntwurf.h"
#include "MailKit/MailEntwurfProblem.h"
#include "MailKit/MimeMessage.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

namespace {

// Valid as it stands, so a refusal in a test comes from the field that the test changed.
MailEntwurf draft()
{
    return MailEntwurf{QStringLiteral("me@tavrin.org"),
                       QStringLiteral("Me"),
                       QStringLiteral("ann@example.org"),
                       QStringLiteral("Re: Lunch"),
                       QStringLiteral("See you there."),
                       std::nullopt,
                       {}};
}

const QDateTime afternoon(QDate(2026, 12, 17), QTime(15, 4, 5), Qt::UTC);

// Splits at the line feed, so each line keeps its "\r" except the last, whose line break is cut
// off with the blank line. The expected texts in messageLayout differ in just that way.
QList<QByteArray> headerLines(const QByteArray& raw)
{
    return raw.left(raw.indexOf("\r\n\r\n")).split('\n');
}

} // namespace

class MailEntwurfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void problems_data()
    {
        QTest::addColumn<MailEntwurf>("entwurf");
        QTest::addColumn<int>("kind");
        auto with = [](auto change) {
            MailEntwurf d = draft();
            change(d);
            return d;
        };
        using Kind = MailEntwurfProblem::Kind;
        QTest::newRow("two recipients") << with([](MailEntwurf& d) { d.an = QStringLiteral("a@b.de, c@d.de"); })
                                        << int(Kind::adresse);
        QTest::newRow("no dot") << with([](MailEntwurf& d) { d.an = QStringLiteral("a@localhost"); })
                                << int(Kind::adresse);
        QTest::newRow("space") << with([](MailEntwurf& d) { d.an = QStringLiteral("a b@c.de"); }) << int(Kind::adresse);
        // This would break the To header in two. A pattern ending in $ can let one final line feed
        // through, so the case has its own row.
        QTest::newRow("line break at end")
            << with([](MailEntwurf& d) { d.an = QStringLiteral("a@c.de\n"); }) << int(Kind::adresse);
        QTest::newRow("bad sender") << with([](MailEntwurf& d) { d.vonAdresse = QStringLiteral("me"); })
                                    << int(Kind::adresse);
        QTest::newRow("blank subject") << with([](MailEntwurf& d) { d.betreff = QStringLiteral(" \t\x01 "); })
                                       << int(Kind::betreff);
        QTest::newRow("empty text") << with([](MailEntwurf& d) { d.text = QStringLiteral(" \n "); }) << int(Kind::text);
        // One over the limit; lengthCountsCharacters shows that 50,000 pass.
        QTest::newRow("too long") << with([](MailEntwurf& d) { d.text = QString(50'001, u'x'); }) << int(Kind::text);
    }

    void problems()
    {
        QFETCH(MailEntwurf, entwurf);
        QFETCH(int, kind);
        try {
            entwurf.roh(afternoon);
            QFAIL("the draft was accepted");
        } catch (const MailEntwurfProblem& problem) {
            QCOMPARE(int(problem.kind()), kind);
            QCOMPARE(QString::fromUtf8(problem.what()), MailEntwurfProblem::userText(problem.kind()));
        }
    }

    void lengthCountsCharacters()
    {
        MailEntwurf d = draft();
        // The string holds 50,004 characters and is still accepted: white space at both ends does
        // not count.
        d.text = QStringLiteral("  ") + QString(50'000, u'x') + QStringLiteral("\n\n");
        QVERIFY(!d.roh(afternoon).isEmpty());
        // Thumb plus skin tone is one character to a reader but four UTF-16 units, so size() gives
        // 200,000 here. The limit has to count what the reader sees.
        d.text = QStringLiteral("👍🏽").repeated(50'000);
        QVERIFY(!d.roh(afternoon).isEmpty());
    }

    void messageLayout()
    {
        MailEntwurf d = draft();
        d.betreff = QStringLiteral("Line\nbreak");
        d.inReplyTo = QStringLiteral("<a@b>");
        // The middle id has no angle brackets and is dropped; the other two keep their order.
        d.references = {QStringLiteral("<x@y>"), QStringLiteral("bare@id"), QStringLiteral("<z@y>")};
        d.text = QString(100, u'w');
        const QByteArray raw = d.roh(afternoon);
        const auto lines = headerLines(raw);
        QCOMPARE(lines.at(0), QByteArray("Date: Thu, 17 Dec 2026 15:04:05 +0000\r"));
        QCOMPARE(lines.at(1), QByteArray("From: Me <me@tavrin.org>\r"));
        QCOMPARE(lines.at(2), QByteArray("To: ann@example.org\r"));
        QCOMPARE(lines.at(3), QByteArray("Subject: Line break\r"));
        QVERIFY(lines.at(4).startsWith("Message-ID: <"));
        QVERIFY(lines.at(4).endsWith("@tavrin.org>\r"));
        QCOMPARE(lines.at(7), QByteArray("Content-Transfer-Encoding: base64\r"));
        QCOMPARE(lines.at(8), QByteArray("In-Reply-To: <a@b>\r"));
        QCOMPARE(lines.at(9), QByteArray("References: <x@y> <z@y>"));
        const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
        const auto bodyLines = body.split('\n');
        // 100 bytes make 136 Base64 characters, so the body has to wrap: 76 on the first line,
        // plus the "\r" that split() leaves.
        QCOMPARE(bodyLines.at(0).size(), 77);
        QVERIFY(body.endsWith("\r\n"));
        QVERIFY(!body.endsWith("\r\n\r\n"));
        QVERIFY(raw.count('\n') == raw.count("\r\n"));
        // The same draft at the same time still gives different bytes, so a whole message cannot
        // be compared with a fixed text.
        QVERIFY(d.roh(afternoon) != raw);
        // The system's own reader reads the draft back.
        const auto message = MimeMessage::fromRaw(raw);
        QCOMPARE(message.text, d.text);
        QCOMPARE(message.betreff, QStringLiteral("Line break"));
    }

    void withoutOptionalHeaders()
    {
        MailEntwurf d = draft();
        d.vonName.clear();
        // No usable id is left, so the References header has to go entirely and not stand empty.
        d.references = {QStringLiteral("no brackets")};
        const QByteArray raw = d.roh(afternoon);
        QVERIFY(raw.contains("\r\nFrom: me@tavrin.org\r\n"));
        QVERIFY(!raw.contains("In-Reply-To"));
        QVERIFY(!raw.contains("References"));
    }

    void encodedWords()
    {
        MailEntwurf d = draft();
        d.betreff = QStringLiteral("ä").repeated(100);
        d.vonName = QStringLiteral("Jürgen");
        const QByteArray raw = d.roh(afternoon);
        const auto message = MimeMessage::fromRaw(raw);
        QCOMPARE(message.betreff, d.betreff);
        QVERIFY(message.von.startsWith(QStringLiteral("Jürgen <")));
        const QByteArray subject = raw.mid(raw.indexOf("Subject: "),
                                           raw.indexOf("\r\nMessage-ID") - raw.indexOf("Subject: "));
        const auto words = subject.mid(9).split(' ');
        // 100 umlauts are 200 bytes in UTF-8; at 45 bytes or fewer to a word, that takes at least
        // five words.
        QVERIFY(words.size() > 4);
        for (QByteArray word : words) {
            word = word.trimmed();
            QVERIFY(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
            // The prefix of 10 and the suffix of 2 come off, hence 12. 45 bytes give 60 Base64
            // characters, so a word is at most 72 long, within the 75 that the encoded-word
            // standard allows.
            QVERIFY(QByteArray::fromBase64(word.mid(10, word.size() - 12)).size() <= 45);
        }
    }

    // A name is quoted when a character in it, such as a comma, needs that; inside the quotes, a
    // quote or backslash gets a backslash in front.
    void phrases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("from");
        QTest::newRow("bare") << QStringLiteral("Ann-Marie B. 2") << QByteArray("From: Ann-Marie B. 2 <me@tavrin.org>");
        QTest::newRow("comma") << QStringLiteral("Doe, Ann") << QByteArray("From: \"Doe, Ann\" <me@tavrin.org>");
        QTest::newRow("quote") << QStringLiteral("A \"B\" \\C")
                               << QByteArray("From: \"A \\\"B\\\" \\\\C\" <me@tavrin.org>");
    }

    void phrases()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, from);
        MailEntwurf d = draft();
        d.vonName = name;
        QVERIFY(d.roh(afternoon).contains("\r\n" + from + "\r\n"));
    }

    // "Re: " is put in front unless the subject already starts with Re, Aw or Antw and a colon, in
    // whatever mix of case.
    void antwortBetreff_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral(" Lunch ") << QStringLiteral("Re: Lunch");
        QTest::newRow("re") << QStringLiteral("RE: Lunch") << QStringLiteral("RE: Lunch");
        QTest::newRow("aw") << QStringLiteral("aW: x") << QStringLiteral("aW: x");
        QTest::newRow("antw") << QStringLiteral("Antw: x") << QStringLiteral("Antw: x");
        QTest::newRow("empty") << QString() << QStringLiteral("Re: ");
    }

    void antwortBetreff()
    {
        QFETCH(QString, subject);
        QFETCH(QString, expected);
        // The slot has the same name as the function, so an unqualified call would find the slot.
        QCOMPARE(tavrin::mail::antwortBetreff(subject), expected);
    }
};

TAVRIN_TEST(MailEntwurfTest)
#include "MailEntwurfTest.moc"
