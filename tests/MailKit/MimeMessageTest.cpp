#include "MailKit/MimeMessage.h"
#include "MailKit/HtmlText.h"
#include "MailKit/MailTextDecoding.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

namespace {

QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

} // namespace

class MimeMessageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headersAreDecoded()
    {
        const auto message = MimeMessage::fromRaw(crlf("From: =?UTF-8?B?SsO8cmdlbg==?= <j@example.org>\n"
                                                       "To: a@example.org\n"
                                                       "Subject: a\n b\n"
                                                       "Subject: second\n"
                                                       "Date: Tue, 1 Dec 2026 10:00:00 +0000\n"
                                                       "Message-ID: <abc\x01@x>\n"
                                                       "\n"
                                                       "Hello\nthere\n"));
        QCOMPARE(message.von, QStringLiteral("Jürgen <j@example.org>"));
        QCOMPARE(message.an, QStringLiteral("a@example.org"));
        QCOMPARE(message.betreff, QStringLiteral("a b"));
        QCOMPARE(message.datum, QStringLiteral("Tue, 1 Dec 2026 10:00:00 +0000"));
        QCOMPARE(message.messageId, std::optional<QString>(QStringLiteral("<abc @x>")));
        QCOMPARE(message.text, QStringLiteral("Hello\nthere\n"));
        QCOMPARE(message.klartext(), message.text);
    }

    // Unfolding removes the line break only: the blanks after it stay as they were.
    void foldedHeadersKeepTheirBlanks_data()
    {
        QTest::addColumn<QByteArray>("subject");
        QTest::addColumn<QString>("betreff");
        QTest::newRow("one space") << QByteArray("a\r\n b") << QStringLiteral("a b");
        QTest::newRow("two spaces") << QByteArray("a\r\n  b") << QStringLiteral("a  b");
        QTest::newRow("tab") << QByteArray("a\r\n\tb") << QStringLiteral("a\tb");
        QTest::newRow("space before the fold") << QByteArray("a \r\n b") << QStringLiteral("a  b");
        QTest::newRow("two folds") << QByteArray("a\r\n  b\r\n   c") << QStringLiteral("a  b   c");
        QTest::newRow("bare line feeds") << QByteArray("a\n  b") << QStringLiteral("a  b");
        QTest::newRow("value on the next line") << QByteArray("\r\n  a") << QStringLiteral("a");
        QTest::newRow("encoded words across a fold")
            << QByteArray("=?utf-8?Q?J=C3=BC?=\r\n  =?utf-8?Q?rgen?= x") << QStringLiteral("Jürgen x");
    }
    void foldedHeadersKeepTheirBlanks()
    {
        QFETCH(QByteArray, subject);
        QFETCH(QString, betreff);
        const auto message = MimeMessage::fromRaw("Subject: " + subject + "\r\nTo: a@example.org\r\n\r\nBody\r\n");
        QCOMPARE(message.betreff, betreff);
        QCOMPARE(message.an, QStringLiteral("a@example.org"));
    }

    void messageIdRules_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("expected");
        QTest::newRow("without bracket") << QByteArray("abc@x") << QString();
        QTest::newRow("long") << QByteArray("<" + QByteArray(400, 'a') + ">")
                              << QString(QStringLiteral("<") + QString(299, u'a'));
    }

    void messageIdRules()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, expected);
        const auto message = MimeMessage::fromRaw("Message-ID: " + header + "\n\nx");
        QCOMPARE(message.messageId.value_or(QString()), expected);
    }

    void withoutBlankLineEverythingIsHead()
    {
        const auto message = MimeMessage::fromRaw("Subject: x\nContent-Type: text/plain\nbody?");
        QCOMPARE(message.betreff, QStringLiteral("x"));
        QVERIFY(message.text.isEmpty());
        QVERIFY(message.html.isEmpty());
        QVERIFY(message.anhaenge.isEmpty());
    }

    // The head ends at whichever blank line comes first, CR LF CR LF or LF LF.
    void headEndsAtTheFirstBlankLine_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf, lf lf in the body")
            << QByteArray("Subject: x\r\n\r\none\n\ntwo") << QStringLiteral("one\n\ntwo");
        QTest::newRow("lf, crlf in the body")
            << QByteArray("Subject: x\n\none\r\n\r\ntwo") << QStringLiteral("one\n\ntwo");
        QTest::newRow("lf lf right after crlf") << QByteArray("Subject: x\r\n\nbody") << QStringLiteral("body");
        QTest::newRow("empty body") << QByteArray("Subject: x\r\n\r\n") << QString();
    }

    void headEndsAtTheFirstBlankLine()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        const auto message = MimeMessage::fromRaw(raw);
        // A CR before LF LF stays with the head's last line.
        QCOMPARE(message.betreff.trimmed(), QStringLiteral("x"));
        QCOMPARE(message.text, text);
    }

    void plainBase64WithoutContentType()
    {
        const auto message = MimeMessage::fromRaw("Content-Transfer-Encoding: base64\n\n"
                                                  + QByteArray("Grüße").toBase64());
        QCOMPARE(message.text, QStringLiteral("Grüße"));
    }

    void alternativeFillsTextAndHtml()
    {
        const auto message = MimeMessage::fromRaw(crlf("Content-Type: multipart/alternative; boundary=\"b1\"\n\n"
                                                       "preamble\n"
                                                       "--b1\n"
                                                       "Content-Type: text/plain; charset=iso-8859-1\n"
                                                       "Content-Transfer-Encoding: quoted-printable\n\n"
                                                       "Caf=E9 =\nau lait\n"
                                                       "--b1\n"
                                                       "Content-Type: text/html\n\n"
                                                       "<p>Caf\xc3\xa9</p>\n"
                                                       "--b1--\n"
                                                       "epilogue\n"));
        QCOMPARE(message.text, QStringLiteral("Café au lait"));
        QCOMPARE(message.html, QStringLiteral("<p>Café</p>"));
        QCOMPARE(message.klartext(), message.text);
    }

    void onlyHtmlGivesTextWithoutTags()
    {
        const auto message = MimeMessage::fromRaw("Content-Type: text/html; charset=utf-8\n\n<p>Hi<br>there</p>");
        QCOMPARE(message.klartext(), QStringLiteral("Hi\nthere\n"));
    }

    void attachments()
    {
        const auto message = MimeMessage::fromRaw(
            "Content-Type: multipart/mixed; boundary=XX\n\n"
            "--XX\nContent-Type: text/plain\n\nfirst text\n"
            "--XX\n\nwithout headers, all head\n"
            "--XX\nContent-Type: text/plain\n\nsecond text\n"
            "--XX\nContent-Disposition: attachment\n\nbytes\n"
            "--XX\nContent-Type: text/plain; name=\"notes.txt\"\n\ninline but named\n"
            "--XX\nContent-Type: message/rfc822\n\nSubject: inner\n\ninner body\n"
            "--XX\nContent-Type: application/pdf\nContent-Disposition: attachment; "
            "filename*=UTF-8''Gr%C3%BC%C3%9Fe%20a.pdf\n\n%PDF\n"
            "--XX\nContent-Type: application/pdf; name=\"=?UTF-8?Q?R=C3=A9sum=C3=A9?=.pdf\"\n\n%PDF\n"
            "--XX\nContent-Disposition: attachment; filename*0=\"a\"; filename*1=\"b.txt\"\n\nx\n"
            "--XX\nContent-Type: application/octet-stream; name=\"semi;colon.bin\"\n\nx\n"
            "--XX\nContent-Type: application/octet-stream; name=\"=?UTF-8?Q?tab=09here=0Anew?=\"\n\nx\n"
            "--XX\nContent-Type: application/octet-stream; name=\""
            + QByteArray(100, 'n')
            + "\"\n\nx\n"
              "--XX\nContent-Type: text/plain\n\nlast part without closing delimiter");
        QCOMPARE(message.text, QStringLiteral("first text"));
        const QStringList expected{
            QStringLiteral("unnamed"),        QStringLiteral("notes.txt"),    QStringLiteral("unnamed"),
            QStringLiteral("Grüße a.pdf"),    QStringLiteral("Résumé.pdf"),   QStringLiteral("ab.txt"),
            QStringLiteral("semi;colon.bin"), QStringLiteral("tab here new"), QString(80, u'n')};
        QCOMPARE(message.anhaenge, expected);
    }

    // A long name comes in numbered pieces, each extended one percent-encoded in the charset
    // the first names; the pieces are joined in their order.
    void namesInPieces_data()
    {
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain pieces") << QByteArray("filename*0=\"Jahres\"; filename*1=\"bericht.pdf\"")
                                      << QStringLiteral("Jahresbericht.pdf");
        QTest::newRow("extended, then plain")
            << QByteArray("filename*0*=UTF-8''Gr%C3%BC%C3%9Fe%20; filename*1=\"an alle.pdf\"")
            << QStringLiteral("Grüße an alle.pdf");
        QTest::newRow("a character across pieces")
            << QByteArray("filename*0*=utf-8'de'Gr%C3; filename*1*=%BC%C3%9Fe.txt") << QStringLiteral("Grüße.txt");
        QTest::newRow("latin-1") << QByteArray("filename*0*=iso-8859-1''Caf%E9; filename*1*=.txt")
                                 << QStringLiteral("Café.txt");
        QTest::newRow("out of order") << QByteArray("filename*1=\"b.txt\"; filename*0=\"a\"")
                                      << QStringLiteral("ab.txt");
        QTest::newRow("one extended value in its charset")
            << QByteArray("filename*=iso-8859-1'en'%A3%20rates.pdf") << QStringLiteral("£ rates.pdf");
    }
    void namesInPieces()
    {
        QFETCH(QByteArray, disposition);
        QFETCH(QString, name);
        const auto message = MimeMessage::fromRaw("Content-Type: multipart/mixed; boundary=XX\n\n"
                                                  "--XX\nContent-Type: text/plain\n\ntext\n"
                                                  "--XX\nContent-Disposition: attachment; "
                                                  + disposition + "\n\nx\n--XX--\n");
        QCOMPARE(message.anhaenge, QStringList{name});
    }

    void lastPartWithoutClosingDelimiterIsRead()
    {
        const auto message = MimeMessage::fromRaw("Content-Type: multipart/mixed; boundary=XX\n\n"
                                                  "--XX\nContent-Type: text/html\n\n<b>cut</b>");
        QCOMPARE(message.html, QStringLiteral("<b>cut</b>"));
    }

    void nestingIsBounded_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("read");
        QTest::newRow("15") << 15 << true;
        QTest::newRow("16") << 16 << false;
    }

    void nestingIsBounded()
    {
        QFETCH(int, depth);
        QFETCH(bool, read);
        QByteArray body = "Content-Type: text/plain\n\ndeep";
        for (int level = depth - 1; level >= 0; --level) {
            const QByteArray boundary = "b" + QByteArray::number(level) + "b";
            body = "Content-Type: multipart/mixed; boundary=" + boundary + "\n\n--" + boundary + "\n" + body + "\n--"
                + boundary + "--\n";
        }
        QCOMPARE(MimeMessage::fromRaw(body).text == QStringLiteral("deep"), read);
    }

    void malformedInputNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\n");
        QTest::newRow("boundary only") << QByteArray("Content-Type: multipart/mixed; boundary=x\n\n--x");
        QTest::newRow("delimiters back to back")
            << QByteArray("Content-Type: multipart/mixed; boundary=x\n\n--x\n--x\n--x--");
        QTest::newRow("unterminated quote") << QByteArray("Content-Type: multipart/mixed; boundary=\"x\n\n--x\n\nq");
        QTest::newRow("broken words") << QByteArray("Subject: =?x?B?###?= =?utf-8?Q?=?= =?\n\nx");
        QTest::newRow("percent") << QByteArray("Content-Disposition: attachment; filename*=%%%\n\nx");
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01\n\n\xff", 8);
    }

    void malformedInputNeverCrashes()
    {
        QFETCH(QByteArray, raw);
        const auto message = MimeMessage::fromRaw(raw);
        QVERIFY(message.text.size() <= raw.size());
    }

    // Thousands of random damages to a message with nested parts: every one is read without a
    // crash, and no text comes out longer than the bytes that went in.
    void damagedMessagesAreRead()
    {
        const QByteArray sample =
            "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\nContent-Type: multipart/mixed; boundary=\"o\"\n\n"
            "--o\nContent-Type: multipart/alternative; boundary=i\n\n"
            "--i\nContent-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: "
            "quoted-printable\n\nCaf=E9 =\nx\n--i\nContent-Type: text/html\n\n<p>a<br>b</p>\n--i--\n"
            "--o\nContent-Disposition: attachment; filename*=UTF-8''a%C3%A9.pdf\n"
            "Content-Transfer-Encoding: base64\n\nJVBERg==\n--o--\n";
        QRandomGenerator random(20261217);
        const QByteArray alphabet = "-=?\"';:<>\r\n \t%*_abBqQ";
        for (int round = 0; round < 3000; ++round) {
            QByteArray raw = sample;
            const int damages = 1 + random.bounded(8);
            for (int d = 0; d < damages; ++d) {
                const int at = random.bounded(int(raw.size()));
                switch (random.bounded(3)) {
                case 0:
                    raw.remove(at, 1 + random.bounded(6));
                    break;
                case 1:
                    raw.insert(at, alphabet.at(random.bounded(int(alphabet.size()))));
                    break;
                default:
                    raw[at] = char(random.bounded(256));
                }
            }
            const auto message = MimeMessage::fromRaw(raw);
            QVERIFY2(message.text.size() <= raw.size() && message.html.size() <= raw.size(), raw.constData());
        }
    }

    void headerWordsAndCharsets_data()
    {
        QTest::addColumn<QByteArray>("subject");
        QTest::addColumn<QString>("expected");
        // The two bytes of one é in two adjacent words of one charset.
        QTest::newRow("split bytes") << QByteArray("=?UTF-8?Q?=C3?=  =?UTF-8?Q?=A9?=") << QStringLiteral("é");
        QTest::newRow("underscore") << QByteArray("=?iso-8859-1?Q?a_=E4?=") << QStringLiteral("a ä");
        QTest::newRow("other charset") << QByteArray("=?windows-1252?Q?=80?=") << QStringLiteral("€");
        QTest::newRow("latin-1 bytes") << QByteArray("gr\xfc\xdf") << QStringLiteral("grüß");
    }

    void headerWordsAndCharsets()
    {
        QFETCH(QByteArray, subject);
        QFETCH(QString, expected);
        QCOMPARE(MimeMessage::fromRaw("Subject: " + subject + "\n\nx").betreff, expected);
    }

    void htmlOhneTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("script") << QStringLiteral("a<script type=x>alert(1)</SCRIPT>b") << QStringLiteral("a b");
        QTest::newRow("style") << QStringLiteral("<style>p{}</style>x") << QStringLiteral("x");
        QTest::newRow("link") << QStringLiteral("<a class=\"c\" href=\"https://ex.org/p?q\">Read</a>")
                              << QStringLiteral("https://ex.org/p?q Read");
        QTest::newRow("mailto link") << QStringLiteral("<a href=\"mailto:x@y\">Mail</a>") << QStringLiteral("Mail");
        QTest::newRow("amp once") << QStringLiteral("&amp;lt; &lt;b&gt; &quot;&#39;&apos;&nbsp;&euro;")
                                  << QStringLiteral("&lt; <b> \"'' &euro;");
        QTest::newRow("br in paragraph") << QStringLiteral("<p>one<br/>two</p><div>three</div>")
                                         << QStringLiteral("one\ntwo\nthree\n");
        QTest::newRow("heading") << QStringLiteral("<h1>T</h1>  <h7>x</h7>") << QStringLiteral("T\nx");
        QTest::newRow("lines trimmed") << QStringLiteral("  a \t\n\u00a0 b \n\n c") << QStringLiteral("a\nb\n\nc");
        QTest::newRow("crlf kept") << QStringLiteral(" a \r\n b ") << QStringLiteral("a \r\n b");
        QTest::newRow("brackets alone") << QStringLiteral("1 < 2 <> 3 <> 4") << QStringLiteral("1   3 <> 4");
        QTest::newRow("unclosed script") << QStringLiteral("<script>x") << QStringLiteral("x");
        QTest::newRow("unclosed tag") << QStringLiteral("a <b c") << QStringLiteral("a <b c");
        QTest::newRow("brr is no break") << QStringLiteral("a<brr>b") << QStringLiteral("a b");
    }

    void htmlOhneTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(tavrin::mail::htmlOhneTags(html), expected);
    }

    // Many openers that never close: a regular expression that scans to the end from every one
    // of them needs minutes here (50,000 × 500,000 steps); the linear_passes benchmark times
    // the linear passes against a tenth of the length.
    void htmlOhneTagsStaysLinear_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("script") << QStringLiteral("<script ");
        QTest::newRow("link") << QStringLiteral("<a href='https://x ");
        QTest::newRow("link in one tag") << QStringLiteral("<a href=\"https://x\" ");
        QTest::newRow("line tag") << QStringLiteral("<br ");
        QTest::newRow("tag") << QStringLiteral("< ");
    }

    void htmlOhneTagsStaysLinear()
    {
        QFETCH(QString, opener);
        const QString html = opener.repeated(50'000);
        const QString text = tavrin::mail::htmlOhneTags(html);
        QVERIFY(!text.isEmpty());
    }
};

TAVRIN_TEST(MimeMessageTest)
#include "MimeMessageTest.moc"
