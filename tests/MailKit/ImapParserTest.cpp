/*
 * Feeds literal server lines to ImapParser::parse and compares the ImapResponse that comes back,
 * and tests the date reader ImapParser::internalDate on its own. Qt Test calls a "_data" slot
 * first and then runs the slot of the same name once per row, so the column names there must match
 * the QFETCH names. The early tests settle which kind a line gets; the later ones look into the
 * parts that belong to a kind, such as the mailbox, the numbers or the fetched row. Literals are
 * written inline, with their bytes after the CRLF, because parse takes them as part of the same
 * line.
 */
#include "MailKit/ImapParser.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;
using Kind = ImapResponse::Kind;

// Lets the enum be a test column: addColumn<Kind> and QFETCH need the metatype. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ImapResponse::Kind)

class ImapParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classifies_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Kind>("kind");
        // An empty line is Other rather than an error, so parse must cope with input that has no
        // first character.
        QTest::newRow("empty") << QByteArray() << Kind::Other;
        QTest::newRow("continuation") << QByteArray("+ go ahead") << Kind::Continuation;
        QTest::newRow("tagged") << QByteArray("B1 OK done") << Kind::Tagged;
        // A tag with nothing after it carries no result and does not count as Tagged.
        QTest::newRow("no space") << QByteArray("B1") << Kind::Other;
        QTest::newRow("exists") << QByteArray("* 23 EXISTS") << Kind::Other;
        QTest::newRow("expunge") << QByteArray("* 3 EXPUNGE") << Kind::Other;
        QTest::newRow("bye") << QByteArray("* BYE going away") << Kind::Other;
        QTest::newRow("capability") << QByteArray("* CAPABILITY IMAP4rev1 X-GM-EXT-1") << Kind::Other;
        // Without a UID a FETCH of only state is the server's news of a change, not a row.
        QTest::newRow("flag news") << QByteArray("* 1 FETCH (FLAGS (\\Seen))") << Kind::StateNews;
        // The order of the items is free, and MODSEQ beside FLAGS does not turn news into data.
        QTest::newRow("flag news with mod-sequence")
            << QByteArray("* 9 FETCH (MODSEQ (12) FLAGS ())") << Kind::StateNews;
        QTest::newRow("label news") << QByteArray("* 2 fetch (X-GM-LABELS (\\Inbox))") << Kind::StateNews;
        // ENVELOPE is message data, and without a UID the row cannot be assigned to a message. One
        // such item is enough to make the line Unreadable, although FLAGS alone would be
        // StateNews.
        QTest::newRow("data without uid") << QByteArray("* 1 FETCH (FLAGS () ENVELOPE NIL)") << Kind::Unreadable;
        QTest::newRow("flags without value") << QByteArray("* 1 FETCH (FLAGS)") << Kind::Unreadable;
        QTest::newRow("fetch of nothing") << QByteArray("* 1 FETCH ()") << Kind::Unreadable;
        // UIDs in IMAP start at 1, so 0 is refused instead of being returned as a row.
        QTest::newRow("fetch uid 0") << QByteArray("* 1 FETCH (UID 0 FLAGS ())") << Kind::Unreadable;
        // The number decides whether the line is a FETCH at all: "x" gives Other, while a fault
        // after a valid number and the word FETCH gives Unreadable, as in the next rows.
        QTest::newRow("fetch sequence not a number") << QByteArray("* x FETCH (UID 4)") << Kind::Other;
        QTest::newRow("fetch not a list") << QByteArray("* 1 FETCH UID 4") << Kind::Unreadable;
        QTest::newRow("fetch unclosed list") << QByteArray("* 1 FETCH (UID 4 FLAGS (") << Kind::Unreadable;
        QTest::newRow("fetch unclosed quote") << QByteArray("* 1 FETCH (UID 4 X \"abc)") << Kind::Unreadable;
        QTest::newRow("fetch stray paren") << QByteArray("* 1 FETCH (UID 4)) )") << Kind::Unreadable;
        // The literal announces 9 bytes but just the 3 bytes "ab)" follow, so the count must be
        // checked against what is left of the line.
        QTest::newRow("fetch bad literal") << QByteArray("* 1 FETCH (UID 4 X {9}\r\nab)") << Kind::Unreadable;
        QTest::newRow("fetch lower case") << QByteArray("* 1 fetch (uid 4)") << Kind::Fetch;
        // A LIST needs a name that is a string. NIL and a parenthesised list are both refused, and
        // so is a line that ends before the name.
        QTest::newRow("list name nil") << QByteArray("* LIST () \"/\" NIL") << Kind::Unreadable;
        QTest::newRow("list name list") << QByteArray("* LIST () \"/\" (a)") << Kind::Unreadable;
        QTest::newRow("list too short") << QByteArray("* LIST () \"/\"") << Kind::Unreadable;
        QTest::newRow("status second not list") << QByteArray("* STATUS INBOX MESSAGES") << Kind::Unreadable;
        // The list of the FETCH itself counts as one level: 1 + 62 = 63 levels, the deepest
        // nesting still read.
        QTest::newRow("nested 63 deep") << QByteArray("* 1 FETCH (UID 4 X " + QByteArray(62, '(') + QByteArray(62, ')')
                                                      + ")")
                                        << Kind::Fetch;
        // 1 + 63 = 64 levels is one too many. The limit bounds how deep the parser follows lists
        // that the server sends.
        QTest::newRow("nested 64 deep") << QByteArray("* 1 FETCH (UID 4 X " + QByteArray(63, '(') + QByteArray(63, ')')
                                                      + ")")
                                        << Kind::Unreadable;
    }
    void classifies()
    {
        QFETCH(QByteArray, line);
        QFETCH(Kind, kind);
        QCOMPARE(ImapParser::parse(line).kind, kind);
    }

    void tagged_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        // A bare literal is stored by Qt Test as a QString, which fits the "tag" and "text"
        // columns. The "line" column holds a QByteArray, so its values need the explicit
        // constructor.
        QTest::newRow("ok") << QByteArray("B7 OK Success") << "B7" << true << "OK Success";
        // The result word is compared without regard to case, but text keeps it as the server
        // spelled it.
        QTest::newRow("lower ok") << QByteArray("B7 ok fine") << "B7" << true << "ok fine";
        // text starts with the result word and keeps the bracketed code, so a caller can still
        // look for the code there.
        QTest::newRow("no") << QByteArray("B2 NO [AUTHENTICATIONFAILED] Invalid credentials") << "B2" << false
                            << "NO [AUTHENTICATIONFAILED] Invalid credentials";
        QTest::newRow("bad") << QByteArray("B3 BAD Could not parse command") << "B3" << false
                             << "BAD Could not parse command";
    }
    void tagged()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, tag);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const auto response = ImapParser::parse(line);
        QCOMPARE(response.kind, Kind::Tagged);
        QCOMPARE(response.tag, tag);
        QCOMPARE(response.ok, ok);
        QCOMPARE(response.text, text);
    }

    void search_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("three") << QByteArray("* SEARCH 4 8 15") << QList<qint64>{4, 8, 15};
        // A search without hits is still a Search with an empty list, which keeps "nothing found"
        // apart from an unknown line.
        QTest::newRow("none") << QByteArray("* SEARCH") << QList<qint64>{};
        QTest::newRow("lower case, extra spaces") << QByteArray("*  search  16  23") << QList<qint64>{16, 23};
        // A parenthesised item is passed over as a whole: the 9 inside it must not show up among
        // the hits, and the 2 after it must not be lost.
        QTest::newRow("word skipped") << QByteArray("* SEARCH 1 (MODSEQ 9) 2") << QList<qint64>{1, 2};
    }
    void search()
    {
        QFETCH(QByteArray, line);
        QFETCH(QList<qint64>, numbers);
        const auto response = ImapParser::parse(line);
        QCOMPARE(response.kind, Kind::Search);
        QCOMPARE(response.numbers, numbers);
    }

    void listAndStatus()
    {
        // The attribute is written in lower case here, so isTrash() has to hold whatever the case.
        const auto trash = ImapParser::parse("* LIST (\\HasNoChildren \\trash) \"/\" \"[Gmail]/Trash\"");
        QCOMPARE(trash.kind, Kind::List);
        QVERIFY(trash.mailbox.isTrash());
        QVERIFY(!trash.mailbox.isAll());
        QCOMPARE(trash.mailbox.path, QStringLiteral("[Gmail]/Trash"));

        // An unquoted name ends at the first space even when it begins with a bracket, so the path
        // is "[Gmail]/All" and the surplus word "Mail" does not make the line Unreadable.
        const auto bracketed = ImapParser::parse("* LIST (\\All \\HasNoChildren) \"/\" [Gmail]/All Mail");
        QCOMPARE(bracketed.kind, Kind::List);
        QVERIFY(bracketed.mailbox.isAll());
        QCOMPARE(bracketed.mailbox.path, QStringLiteral("[Gmail]/All"));

        const auto both = ImapParser::parse("* STATUS \"INBOX\" (MESSAGES 12 UNSEEN 3)");
        QCOMPARE(both.kind, Kind::Status);
        QCOMPARE(both.messages, 12);
        QCOMPARE(both.unseen, 3);
        // A value that is no number does not spoil the counts beside it. UNSEEN is absent, and
        // unseen then reads 0, the same as a reported zero.
        const auto onlyMessages = ImapParser::parse("* STATUS INBOX (MESSAGES 12 UIDNEXT x)");
        QCOMPARE(onlyMessages.messages, 12);
        QCOMPARE(onlyMessages.unseen, 0);
    }

    void fetchRow()
    {
        // One row with every kind of item. The first literal is 15 bytes long, counting its final
        // line feed, and parsing must go on right behind it with the space and the next key.
        const QByteArray line =
            "* 12 FETCH (UID 4711 FLAGS (\\Seen $Label1) X-GM-LABELS (\\Inbox \"Work stuff\" \\Inbox) "
            "X-GM-THRID 1790000000000000001 X-GM-MSGID 1790000000000000002 "
            "INTERNALDATE \" 5-Mar-2024 09:03:00 +0100\" "
            "ENVELOPE (\"Tue, 5 Mar 2024 09:03:00 +0100\" \"=?utf-8?B?R3LDvMOfZQ==?=\" "
            "((\"Ann\" NIL \"ann\" \"example.org\")) NIL ((NIL NIL \"reply\" \"example.org\")) "
            "((NIL NIL \"me\" \"example.com\")) ((\"Team\" NIL \"team\" \"\")(NIL NIL NIL NIL)) NIL "
            "NIL \"<id-1@example.org>\") "
            "BODY[HEADER.FIELDS (LIST-ID)] {15}\r\nList-Id: <x.y>\n "
            "BODY[]<0> {5}\r\nhello)";
        const auto response = ImapParser::parse(line);
        QCOMPARE(response.kind, Kind::Fetch);
        const ImapFetchRow& row = response.row;
        QCOMPARE(row.uid, 4711);
        // Flags form a set, so their order is lost, whereas labels form a list that keeps both the
        // order and the repeated \Inbox.
        QCOMPARE(row.flags, (QSet<QString>{QStringLiteral("\\Seen"), QStringLiteral("$Label1")}));
        QCOMPARE(row.labels,
                 (QStringList{QStringLiteral("\\Inbox"), QStringLiteral("Work stuff"), QStringLiteral("\\Inbox")}));
        QCOMPARE(row.thread, QStringLiteral("1790000000000000001"));
        QCOMPARE(row.msgId, QStringLiteral("1790000000000000002"));
        // The day is padded with a space, and 09:03 at +0100 is 08:03 UTC.
        QCOMPARE(*row.internalDate, QDateTime(QDate(2024, 3, 5), QTime(8, 3), Qt::UTC));
        QVERIFY(row.envelope);
        // The subject arrives as a base64 encoded word and is decoded to Unicode.
        QCOMPARE(row.envelope->subject, QString::fromUtf8("Grüße"));
        QCOMPARE(row.envelope->from, (QList<ImapAddress>{{QStringLiteral("Ann"), QStringLiteral("ann@example.org")}}));
        QCOMPARE(row.envelope->replyTo.size(), 1);
        QCOMPARE(row.envelope->to.first().address, QStringLiteral("me@example.com"));
        // "Team" has an empty host, not NIL, so it is an address without "@". The all-NIL entry
        // after it is a group end and adds nothing.
        QCOMPARE(row.envelope->cc, (QList<ImapAddress>{{QStringLiteral("Team"), QStringLiteral("team")}}));
        QCOMPARE(row.envelope->messageId, QStringLiteral("<id-1@example.org>"));
        QCOMPARE(row.headers, QStringLiteral("List-Id: <x.y>\n"));
        // The partial-fetch mark "<0>" in the key does not keep the bytes from being stored as the
        // source.
        QCOMPARE(*row.source, QByteArray("hello"));
    }

    void labelsNotAList()
    {
        // A wrong shape in one item empties that item alone: the labels stay empty, the next key
        // is still read in its place, and NIL leaves thread unset.
        const auto response = ImapParser::parse("* 1 FETCH (UID 5 X-GM-LABELS \\Inbox X-GM-THRID NIL)");
        QCOMPARE(response.kind, Kind::Fetch);
        QVERIFY(response.row.labels.isEmpty());
        QVERIFY(!response.row.thread);
    }

    // Group syntax: a NIL host starts a group (its name in the mailbox place) or, with a NIL
    // mailbox, ends it; the members are the addresses, the group name is none.
    void envelopeGroups_data()
    {
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("plain") << QByteArray("((NIL NIL \"a\" \"x.org\"))") << QStringList{"a@x.org"};
        QTest::newRow("undisclosed recipients")
            << QByteArray("((NIL NIL \"undisclosed-recipients\" NIL)(NIL NIL NIL NIL))") << QStringList();
        QTest::newRow("group with members")
            << QByteArray("((NIL NIL \"Team\" NIL)(\"Ann\" NIL \"a\" \"x.org\")(NIL NIL \"b\" \"y.org\")"
                          "(NIL NIL NIL NIL))")
            << QStringList{"Ann a@x.org", "b@y.org"};
        // The group end closes just the group, so "d" after it is an ordinary address again.
        QTest::newRow("group between addresses")
            << QByteArray("((NIL NIL \"c\" \"z.org\")(NIL NIL \"Team\" NIL)(NIL NIL \"a\" \"x.org\")"
                          "(NIL NIL NIL NIL)(NIL NIL \"d\" \"z.org\"))")
            << QStringList{"c@z.org", "a@x.org", "d@z.org"};
        QTest::newRow("group end only") << QByteArray("((NIL NIL NIL NIL))") << QStringList();
        // An empty host is not a NIL host: this is a mailbox named "root", where NIL would have
        // started a group.
        QTest::newRow("mailbox without host") << QByteArray("((NIL NIL \"root\" \"\"))") << QStringList{"root"};
    }
    void envelopeGroups()
    {
        QFETCH(QByteArray, to);
        QFETCH(QStringList, addresses);
        // The recipients are the sixth of the ten envelope fields, hence the five values before
        // them and the four after.
        const auto response = ImapParser::parse("* 1 FETCH (UID 5 ENVELOPE (NIL \"s\" NIL NIL NIL " + to
                                                + " NIL NIL NIL NIL))");
        QVERIFY(response.row.envelope);
        // Flattens each address to "Name address", or to the address alone when there is no name,
        // so that the rows can list plain strings.
        QStringList read;
        for (const ImapAddress& address : response.row.envelope->to)
            read.append((address.name.isEmpty() ? QString() : address.name + QLatin1Char(' ')) + address.address);
        QCOMPARE(read, addresses);
    }

    void envelopeOfNineIsNone()
    {
        // An envelope has ten fields and this one has nine. It is dropped as a whole rather than
        // read with shifted fields, while the row itself survives.
        const auto response = ImapParser::parse("* 1 FETCH (UID 5 ENVELOPE (NIL NIL NIL NIL NIL NIL NIL NIL NIL))");
        QCOMPARE(response.kind, Kind::Fetch);
        QVERIFY(!response.row.envelope);
    }

    void internalDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // An invalid QDateTime marks the rows where no date may come back; the test compares
        // isValid() with has_value().
        const QDateTime none;
        QTest::newRow("plus one hour") << " 5-Mar-2024 09:03:00 +0100"
                                       << QDateTime(QDate(2024, 3, 5), QTime(8, 3), Qt::UTC);
        // 02:44:25 at seven hours behind UTC is 09:44:25 UTC.
        QTest::newRow("minus seven") << "17-Jul-1996 02:44:25 -0700"
                                     << QDateTime(QDate(1996, 7, 17), QTime(9, 44, 25), Qt::UTC);
        // Subtracting 5:30 from midnight on 1 January gives 18:30 of the day before, so day, month
        // and year all roll back.
        QTest::newRow("half hour zone") << "01-jan-2020 00:00:00 +0530"
                                        << QDateTime(QDate(2019, 12, 31), QTime(18, 30), Qt::UTC);
        QTest::newRow("unknown month") << "5-Mrz-2024 09:03:00 +0100" << none;
        // The zone needs four digits; "+100" is refused rather than guessed to be one hour.
        QTest::newRow("short zone") << "5-Mar-2024 09:03:00 +100" << none;
        QTest::newRow("missing part") << "5-Mar-2024 09:03:00" << none;
        QTest::newRow("non-numeric hour") << "5-Mar-2024 xx:03:00 +0100" << none;
        // The year does not fit a 32-bit int, so the conversion has to fail instead of wrapping
        // round.
        QTest::newRow("year too large") << "5-Mar-99999999999 09:03:00 +0100" << none;
    }
    void internalDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto date = ImapParser::internalDate(text);
        QCOMPARE(date.has_value(), expected.isValid());
        if (date)
            QCOMPARE(*date, expected);
    }

    void bodyStructure()
    {
        // A multipart lists its parts first and its subtype after them. In the PDF part the
        // disposition is the ninth field, behind the NIL for the checksum; the root has NIL in its
        // own place, and the attachment mark of the child must not reach it.
        const auto mixed = ImapParser::parse(
            "* 1 FETCH (UID 9 BODYSTRUCTURE ((\"TEXT\" \"PLAIN\" (\"CHARSET\" \"utf-8\") NIL NIL \"7BIT\" 12 1)"
            "(\"APPLICATION\" \"PDF\" (\"NAME\" \"a.pdf\") NIL NIL \"BASE64\" 800 NIL (\"ATTACHMENT\" (\"FILENAME\" "
            "\"a.pdf\")) NIL)"
            " \"MIXED\" (\"BOUNDARY\" \"b1\") NIL NIL))");
        QCOMPARE(mixed.kind, Kind::Fetch);
        const auto root = mixed.row.body;
        QVERIFY(root);
        QCOMPARE(root->type, QStringLiteral("multipart/mixed"));
        QVERIFY(!root->disposition);
        QCOMPARE(root->childNodes.size(), 2);
        QCOMPARE(root->childNodes[0]->type, QStringLiteral("text/plain"));
        QVERIFY(!root->childNodes[0]->disposition);
        QCOMPARE(root->childNodes[1]->disposition, QStringLiteral("attachment"));

        // The list behind the subtype holds the parameters. With nothing after it there is no
        // disposition, and the last list must not be taken for one.
        const auto paramsLast = ImapParser::parse("* 1 FETCH (UID 9 BODYSTRUCTURE ((\"TEXT\" \"PLAIN\" NIL NIL NIL "
                                                  "\"7BIT\" 1 1) \"ALTERNATIVE\" (\"A\" \"B\")))");
        QVERIFY(!paramsLast.row.body->disposition);
        // Here the list stands in the checksum place right after the size, one field before the
        // disposition.
        const auto digestLast = ImapParser::parse(
            "* 1 FETCH (UID 9 BODYSTRUCTURE (\"IMAGE\" \"PNG\" NIL NIL NIL \"BASE64\" 10 (\"X\")))");
        QCOMPARE(digestLast.row.body->type, QStringLiteral("image/png"));
        QVERIFY(!digestLast.row.body->disposition);

        // A message/rfc822 part carries an envelope, a nested body and a line count after its
        // size. These three push the disposition from the ninth to the twelfth field, and the
        // nested body becomes the single child.
        const auto rfc822 = ImapParser::parse("* 1 FETCH (UID 9 BODYSTRUCTURE (\"MESSAGE\" \"RFC822\" NIL NIL NIL "
                                              "\"7BIT\" 100 (NIL NIL NIL NIL NIL NIL NIL NIL NIL NIL) "
                                              "(\"TEXT\" \"HTML\" NIL NIL NIL \"7BIT\" 10 1) 5 NIL (\"INLINE\" NIL)))");
        QCOMPARE(rfc822.row.body->type, QStringLiteral("message/rfc822"));
        QCOMPARE(rfc822.row.body->childNodes.size(), 1);
        QCOMPARE(rfc822.row.body->childNodes[0]->type, QStringLiteral("text/html"));
        QCOMPARE(rfc822.row.body->disposition, QStringLiteral("inline"));
    }

    void bodyStructureDepthLimit()
    {
        // Depth 0 is the root; a part at depth 32 is left out with everything below it.
        QByteArray structure = "(\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 1 1)";
        // 32 wrappers put the text part at depth 32. The parentheses nest just 34 deep, well under
        // the parser's limit for lists, so this limit alone is at work.
        for (int i = 0; i < 32; ++i)
            structure = "(" + structure + " \"MIXED\")";
        const auto response = ImapParser::parse("* 1 FETCH (UID 9 BODYSTRUCTURE " + structure + ")");
        QCOMPARE(response.kind, Kind::Fetch);
        // Follows the first child down and counts the steps: the last node left is the multipart
        // at depth 31, now without children.
        int depth = 0;
        auto node = response.row.body;
        while (!node->childNodes.isEmpty()) {
            node = node->childNodes.first();
            ++depth;
        }
        QCOMPARE(depth, 31);
        QCOMPARE(node->type, QStringLiteral("multipart/mixed"));
    }
};

TAVRIN_TEST(ImapParserTest)
#include "ImapParserTest.moc"
