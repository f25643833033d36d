/*
 * Runs ZurufCloudSync against a real HTTP exchange with a local WebDAV server, while a fake phone
 * writes records into the same collection. The path of a record is followed from fetching it,
 * through claiming it for one computer, to writing the result back or clearing its request. The
 * phone and other computers may change a record at any moment, so many tests alter it between two
 * calls and then check which write survived. Server, phone, store and media folder are made anew
 * for each test, so no record or token carries over.
 */
#include "DavServer.h"
#include "FakePhone.h"
#include "tests/support/RefusedPort.h"

#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "Tavrin/Phone/ZurufCloudSync.h"
#include "common/Uuid.h"
#include "tests/support/TestRegistry.h"

#include <QTcpSocket>
#include <QtTest>

#include <future>

using namespace tavrin;

namespace {

QJsonObject textOnly(const QString& text)
{
    return {{QStringLiteral("text"), text}};
}

// Sorted, because the order in which records arrive is not part of what is tested. Expected lists
// with more than one id are sorted the same way before comparing.
QList<QUuid> idsOf(const std::vector<ZurufIncoming>& items)
{
    QList<QUuid> ids;
    for (const ZurufIncoming& item : items)
        ids.append(item.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The least a write-back needs. Title, answer and text stay unset so that a test can show what
// happens without them.
Find callout(const QUuid& id)
{
    Find find;
    find.id = id;
    find.rawValue = QStringLiteral("raw words");
    return find;
}

} // namespace

class ZurufCloudSyncTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DavServer> m_server;
    // Acts as the other side: it writes records and reads back what the calls under test left on
    // the server.
    std::unique_ptr<test::FakePhone> m_phone;
    std::unique_ptr<WebDavRecordStore> m_store;
    // Receives copied photos and recordings. One test keeps its token file here too.
    std::unique_ptr<QTemporaryDir> m_media;

private Q_SLOTS:
    // The server comes first because phone and store are built from its collection's address. If
    // it did not start, the check returns before that address is used, and Qt Test skips the test
    // itself.
    void init()
    {
        m_server = std::make_unique<test::DavServer>();
        QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
        m_phone = std::make_unique<test::FakePhone>(m_server->collection());
        m_store = std::make_unique<WebDavRecordStore>(m_server->collection(), QString(), QString());
        m_media = std::make_unique<QTemporaryDir>();
    }

    // The store goes before the server it talks to. Phone and media folder stay until the next
    // init replaces them.
    void cleanup()
    {
        m_store.reset();
        m_server.reset();
    }

    // A collection not yet made is a normal state and not an error. With no token handed out, the
    // next fetch starts from the beginning, and once ensureZone has made the collection even an
    // empty fetch yields a token.
    void aMissingCollectionIsNothingNewAndNoToken()
    {
        WebDavRecordStore missing(m_server->root().resolved(QUrl(QStringLiteral("nothing-here/"))), {}, {});
        const ZurufCloudSync::Fetched fetched = ZurufCloudSync::fetchNew(missing, std::nullopt, m_media->path(), {});
        QVERIFY(fetched.incoming.empty());
        QVERIFY(fetched.requests.empty());
        QVERIFY(!fetched.token);
        missing.ensureZone({});
        missing.ensureZone({}); // a second time finds it there
        QVERIFY(ZurufCloudSync::fetchNew(missing, std::nullopt, m_media->path(), {}).token);
    }

    // One fetch fills two lists by different rules. Incoming items need the status "neu", whereas
    // requests are collected from records of whatever status, so a single record can appear in
    // both.
    void fetchesNewRecordsAndRequestsWhateverTheStatus()
    {
        const QUuid fresh = m_phone->capture(textOnly(QStringLiteral("Kiosk needs a dark mode")));
        const QUuid freshAsking = m_phone->capture(
            {{QStringLiteral("text"), QStringLiteral("where?")},
             {QStringLiteral("request"), QStringLiteral(R"({"action": "answer", "choice": "/p/kiosk"})")}});
        // The id is made beforehand so that the same record can be given a later status. It then
        // belongs among the requests only.
        const QUuid taken = QUuid::createUuid();
        m_phone->capture({{QStringLiteral("request"), QStringLiteral(R"({"action": "done"})")}}, taken);
        m_phone->setField(taken, QStringLiteral("status"), QStringLiteral("aufgenommen"));
        // Neither a record name that is no UUID, nor a record of another type, nor a stray file.
        m_phone->putDocument(
            QStringLiteral("macs"),
            {{QStringLiteral("recordType"), QStringLiteral("Zuruf")},
             {QStringLiteral("fields"), QJsonObject{{QStringLiteral("status"), QStringLiteral("neu")}}}});
        m_phone->putDocument(QStringLiteral("mac-") + uuids::toText(QUuid::createUuid()),
                             {{QStringLiteral("recordType"), QStringLiteral("Projektliste")}});
        // Name and status would both pass here, so only the record type keeps it out.
        m_phone->putDocument(
            uuids::toText(QUuid::createUuid()),
            {{QStringLiteral("recordType"), QStringLiteral("Projektliste")},
             {QStringLiteral("fields"), QJsonObject{{QStringLiteral("status"), QStringLiteral("neu")}}}});
        m_phone->putFile(uuids::toText(fresh) + QStringLiteral(".photo"), "jpeg bytes");

        const ZurufCloudSync::Fetched fetched = ZurufCloudSync::fetchNew(*m_store, std::nullopt, m_media->path(), {});

        QList<QUuid> expectedNew{fresh, freshAsking};
        std::sort(expectedNew.begin(), expectedNew.end());
        QCOMPARE(idsOf(fetched.incoming), expectedNew);
        QCOMPARE(fetched.requests.size(), 2u);
        // A set, since the requests may come in either order.
        QSet<QUuid> asking;
        for (const ZurufRequest& request : fetched.requests)
            asking.insert(request.id);
        QCOMPARE(asking, (QSet<QUuid>{freshAsking, taken}));
        QVERIFY(fetched.token);
    }

    // The token marks a state of the collection, and a fetch with it returns only records that
    // were added or altered since. It must also survive being written to a file and read back.
    void aStoredTokenSeesOnlyWhatChanged()
    {
        const QUuid first = m_phone->capture(textOnly(QStringLiteral("one")));
        const QUuid second = m_phone->capture(textOnly(QStringLiteral("two")));
        const QString tokenFile = m_media->filePath(QStringLiteral("zuruf-token.data"));
        ZurufCloudSync::saveToken(tokenFile,
                                  ZurufCloudSync::fetchNew(*m_store, std::nullopt, m_media->path(), {}).token);

        const std::optional<ZurufCloudSync::ChangeToken> token = ZurufCloudSync::loadToken(tokenFile);
        QVERIFY(token);
        QVERIFY(ZurufCloudSync::fetchNew(*m_store, token, m_media->path(), {}).incoming.empty());

        // The change makes the record show up again. As its status is still "neu", it counts among
        // the incoming items as well as the requests.
        m_phone->setField(second, QStringLiteral("request"), QStringLiteral(R"({"action": "edit", "text": "2"})"));
        const QUuid third = m_phone->capture(textOnly(QStringLiteral("three")));
        // Uses the loaded token again, not one from the empty fetch before, so both changes are
        // measured from the same state.
        const ZurufCloudSync::Fetched changed = ZurufCloudSync::fetchNew(*m_store, token, m_media->path(), {});
        QList<QUuid> expected{second, third};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(idsOf(changed.incoming), expected);
        QCOMPARE(changed.requests.size(), 1u);
        QCOMPARE(changed.requests.front().text, QStringLiteral("2"));
        QVERIFY(!idsOf(changed.incoming).contains(first));

        // Nothing given keeps the stored token.
        ZurufCloudSync::saveToken(tokenFile, std::nullopt);
        QCOMPARE(ZurufCloudSync::loadToken(tokenFile), token);
    }

    // A record that does not read (past its cap, not JSON, fields of the wrong types) is not
    // taken and is named as such, until it changes or is gone; the sound ones are taken.
    void recordsThatDoNotReadAreNamedAsNotTaken()
    {
        const QUuid sound = m_phone->capture(textOnly(QStringLiteral("sound")));
        const QString large = uuids::toText(QUuid::createUuid());
        const QString broken = uuids::toText(QUuid::createUuid());
        const QString typed = uuids::toText(QUuid::createUuid());
        // Writes raw bytes into the server's folder, past the phone, which would only produce
        // sound JSON. A failed check in here marks the test as failed but returns from the lambda
        // alone.
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile file(m_server->collectionFolder() + u'/' + name + QStringLiteral(".json"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        QByteArray padded = R"({"recordType":"Zuruf","fields":{"status":"neu","text":"big"}})";
        // Fills up with blanks to 4194305 bytes, one more than 4 MiB. Blanks after the object keep
        // the JSON valid, so size is the only reason to refuse it.
        padded.append(QByteArray((qint64(4) << 20) + 1 - padded.size(), ' '));
        put(large, padded);
        // Cut off before the closing braces, so it is not JSON.
        put(broken, R"({"recordType":"Zuruf","fields":{"status":"neu")");
        // Valid JSON, but the fields are a list and not an object, which counts as damaged too.
        put(typed, R"({"recordType":"Zuruf","fields":["neu"]})");
        const QString wordless = uuids::toText(QUuid::createUuid());
        const QString statusless = uuids::toText(QUuid::createUuid());
        // Here the fields are an object and only one value has the wrong type, a number as text
        // and below a list as status. That gets its own wording.
        put(wordless, R"({"recordType":"Zuruf","fields":{"status":"neu","text":42}})");
        put(statusless, R"({"recordType":"Zuruf","fields":{"status":["neu"],"text":"t"}})");

        const ZurufCloudSync::Fetched first = ZurufCloudSync::fetchNew(*m_store, std::nullopt, m_media->path(), {});
        QCOMPARE(idsOf(first.incoming), QList<QUuid>{sound});
        // Keyed by record name without the file ending, with the reason as the value.
        const ZurufCloudSync::NotTaken expected{{large, QStringLiteral("too large")},
                                                {broken, QStringLiteral("damaged")},
                                                {typed, QStringLiteral("damaged")},
                                                {wordless, QStringLiteral("of the wrong types")},
                                                {statusless, QStringLiteral("of the wrong types")}};
        QCOMPARE(first.notTaken, expected);

        // Unchanged, they are not fetched again and stay named; a record mended is taken, one
        // deleted is no longer named.
        put(broken, R"({"recordType":"Zuruf","fields":{"status":"neu","text":"mended"}})");
        QVERIFY(QFile::remove(m_server->collectionFolder() + u'/' + typed + QStringLiteral(".json")));
        // The earlier list has to be passed in along with the token: the unchanged records are not
        // read again, so this fetch could not learn of them by itself.
        const ZurufCloudSync::Fetched second = ZurufCloudSync::fetchNew(*m_store, first.token, m_media->path(), {},
                                                                        first.notTaken);
        QCOMPARE(second.incoming.size(), std::size_t(1));
        QCOMPARE(uuids::toText(second.incoming.front().id), broken);
        QCOMPARE(second.notTaken,
                 (ZurufCloudSync::NotTaken{{large, QStringLiteral("too large")},
                                           {wordless, QStringLiteral("of the wrong types")},
                                           {statusless, QStringLiteral("of the wrong types")}}));
    }

    // One kind of reason is named without a number, since the total already says it. Several kinds
    // each get their own count, as in 2 damaged and 1 too large out of 3.
    void notTakenText_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text"); // empty: nothing is said
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{u"damaged"_qs} << "1 record from the phone was not taken (damaged)";
        QTest::newRow("two of one kind") << QStringList{u"too large"_qs, u"too large"_qs}
                                         << "2 records from the phone were not taken (too large)";
        QTest::newRow("of two kinds") << QStringList{u"too large"_qs, u"damaged"_qs, u"damaged"_qs}
                                      << "3 records from the phone were not taken (2 damaged, 1 too large)";
    }
    void notTakenText()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        ZurufCloudSync::NotTaken notTaken;
        // Gives each entry a name of its own (r0, r1 and so on), as equal keys would collapse into
        // one and spoil the count.
        for (qsizetype i = 0; i < words.size(); ++i)
            notTaken.insert(QStringLiteral("r%1").arg(i), words[i]);
        // No text at all and an empty text compare equal here, which lets the row without records
        // use an empty string.
        QCOMPARE(ZurufCloudSync::notTakenText(notTaken).value_or(QString()), text);
    }

    // Unlike a missing collection, a server that cannot be reached throws, so a caller cannot
    // mistake it for an empty inbox. The code tells it that a later try may work.
    void anUnreachableServerFailsTheFetch()
    {
        // Lives until the end of the test so that the port goes on refusing connections while the
        // store uses it.
        const test::RefusedPort refused;
        QVERIFY(refused.port() != 0);
        QUrl gone = m_server->collection();
        gone.setPort(refused.port());
        WebDavRecordStore store(gone, {}, {});
        try {
            ZurufCloudSync::fetchNew(store, std::nullopt, m_media->path(), {});
            QFAIL("a fetch without a server succeeded");
        } catch (const RecordStoreError& error) {
            QCOMPARE(error.code(), RecordStoreError::Code::retryLater);
        }
    }

    // Three records cover the span of what a phone may leave: one with every field the test knows,
    // one with almost none, and one with a place that has no name. Absent or unusable fields get a
    // fallback and do not make the record fail.
    void buildsAnIncomingAsThePhoneLeftIt()
    {
        // The recording refers to a file that is never put on the server, while the photo's file
        // is added just below.
        const QUuid full = m_phone->capture(
            {{QStringLiteral("text"), QStringLiteral("look at this")},
             {QStringLiteral("type"), QStringLiteral("idee")},
             {QStringLiteral("projectPath"), QStringLiteral("/p/kiosk")},
             {QStringLiteral("source"), QStringLiteral("watch")},
             {QStringLiteral("capturedAt"),
              QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-05-03T10:00:00Z")}}},
             {QStringLiteral("location"),
              QJsonObject{{QStringLiteral("latitude"), 51.9}, {QStringLiteral("longitude"), 7.6}}},
             {QStringLiteral("placeName"), QStringLiteral("Harbour")},
             {QStringLiteral("link"), QStringLiteral("https://example.org/")},
             {QStringLiteral("photo"), QJsonObject{{QStringLiteral("asset"), QStringLiteral("p.bin")}}},
             {QStringLiteral("audio"), QJsonObject{{QStringLiteral("asset"), QStringLiteral("missing.bin")}}}});
        m_phone->putFile(QStringLiteral("p.bin"), "photo bytes");
        // A place name without coordinates makes no place, and a source that is a number is passed
        // over in favour of "iphone".
        const QUuid bare = m_phone->capture(
            {{QStringLiteral("placeName"), QStringLiteral("Nowhere")}, {QStringLiteral("source"), 5}});
        const QUuid placeOnly = m_phone->capture(
            {{QStringLiteral("location"),
              QJsonObject{{QStringLiteral("latitude"), 1.0}, {QStringLiteral("longitude"), 2.0}}}});

        // Reads one record by id and builds the item only if its status is still "neu".
        const std::optional<ZurufIncoming> item = ZurufCloudSync::stillNew(*m_store, full, m_media->path(), {});
        QVERIFY(item);
        QCOMPARE(item->text, QStringLiteral("look at this"));
        QCOMPARE(item->type, QStringLiteral("idee"));
        QCOMPARE(item->projectPath, QStringLiteral("/p/kiosk"));
        QCOMPARE(item->source, QStringLiteral("watch"));
        QCOMPARE(item->capturedAt, QDateTime(QDate(2026, 5, 3), QTime(10, 0), Qt::UTC));
        QCOMPARE(item->place, (Find::Place{51.9, 7.6, QStringLiteral("Harbour")}));
        QCOMPARE(item->link, QStringLiteral("https://example.org/"));
        // The copy is named after the record and not after the asset, so "p.bin" becomes the id
        // with ".jpg" and files of different records cannot collide.
        const QString photo = m_media->filePath(uuids::toText(full) + QStringLiteral(".jpg"));
        QCOMPARE(item->photoPath, photo);
        QFile copied(photo);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("photo bytes"));
        // The recording could not be copied: no path, but the item knows it had one.
        QCOMPARE(item->audioPath, std::nullopt);
        QVERIFY(item->hasAudio);

        // With no text the item has an empty one, and with no capture time it takes the time the
        // record was created.
        const std::optional<ZurufIncoming> plain = ZurufCloudSync::stillNew(*m_store, bare, m_media->path(), {});
        QVERIFY(plain);
        QCOMPARE(plain->text, QString());
        QCOMPARE(plain->source, QStringLiteral("iphone"));
        QCOMPARE(plain->capturedAt, m_phone->createdAt);
        QCOMPARE(plain->place, std::nullopt);
        QVERIFY(!plain->hasAudio);
        const std::optional<ZurufIncoming> unnamed = ZurufCloudSync::stillNew(*m_store, placeOnly, m_media->path(), {});
        QVERIFY(unnamed);
        QCOMPARE(unnamed->place, (Find::Place{1.0, 2.0, std::nullopt}));

        // A record already taken and one that does not exist both give an empty result, not an
        // exception.
        m_phone->setField(bare, QStringLiteral("status"), QStringLiteral("aufgenommen"));
        QVERIFY(!ZurufCloudSync::stillNew(*m_store, bare, m_media->path(), {}));
        QVERIFY(!ZurufCloudSync::stillNew(*m_store, QUuid::createUuid(), m_media->path(), {}));
    }

    // A claim moves the status from "neu" to "aufgenommen" and enters the computer's name. Whoever
    // comes later finds the status changed, loses, and must leave the name as it is.
    void aClaimIsWonOnceAndLostAfterwards()
    {
        const QUuid id = m_phone->capture(textOnly(QStringLiteral("take me")));
        QCOMPARE(ZurufCloudSync::claim(*m_store, id, QStringLiteral("desk"), {}), ZurufCloudSync::Claim::won);
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("desk"));
        QCOMPARE(ZurufCloudSync::claim(*m_store, id, QStringLiteral("laptop"), {}), ZurufCloudSync::Claim::lost);
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("desk"));
        // A record that is gone counts as lost and not as failed: there is nothing left to take,
        // so trying again would not help.
        QCOMPARE(ZurufCloudSync::claim(*m_store, QUuid::createUuid(), QStringLiteral("desk"), {}),
                 ZurufCloudSync::Claim::lost);
        // An empty host name is replaced by "Mac", so the phone still has something to show.
        const QUuid nameless = m_phone->capture(textOnly(QStringLiteral("who?")));
        ZurufCloudSync::claim(*m_store, nameless, QString(), {});
        QCOMPARE(m_phone->fields(nameless)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("Mac"));
    }

    // The real race: both may read the record as new before either writes. Several rounds give the
    // threads more chances to meet in that gap, with a new record each time because a claimed one
    // cannot be won again.
    void twoComputersClaimingAtOnceMakeOneWinner()
    {
        for (int round = 0; round < 5; ++round) {
            const QUuid id = m_phone->capture(textOnly(QStringLiteral("race %1").arg(round)));
            const QUrl collection = m_server->collection();
            // Copies the address and the id, and builds a store inside the thread, so the two
            // sides share nothing but the server.
            const auto claimAs = [collection, id](const QString& host) {
                WebDavRecordStore store(collection, {}, {});
                return ZurufCloudSync::claim(store, id, host, {});
            };
            // std::async, not QtConcurrent: its hand-off is one the thread sanitizer can see.
            std::future<ZurufCloudSync::Claim> desk = std::async(std::launch::async, claimAs, QStringLiteral("desk"));
            std::future<ZurufCloudSync::Claim> laptop = std::async(std::launch::async, claimAs,
                                                                   QStringLiteral("laptop"));
            // get waits for each thread and passes on an exception thrown there, so both claims
            // are over before the record is read.
            const QList<ZurufCloudSync::Claim> outcomes{desk.get(), laptop.get()};
            QCOMPARE(outcomes.count(ZurufCloudSync::Claim::won), 1);
            // The loser must report lost. A refused write means somebody else was faster, which is
            // not the same as a failure of the server.
            QCOMPARE(outcomes.count(ZurufCloudSync::Claim::lost), 1);
            // The name in the record has to be the winner's, which shows that the loser did not
            // write over it.
            const QString winner = outcomes.front() == ZurufCloudSync::Claim::won ? QStringLiteral("desk")
                                                                                  : QStringLiteral("laptop");
            QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), winner);
        }
    }

    // Failed leaves open whether the item is still free, whereas lost says it is settled. The two
    // must stay distinct so that an unreachable server does not look like another computer's
    // claim.
    void aClaimWithoutAServerFails()
    {
        const QUuid id = m_phone->capture(textOnly(QStringLiteral("later")));
        // A port held bound but not listening refuses every connection, and no other test's
        // server can take it meanwhile (a stopped server's port may be taken at once).
        QTcpSocket held;
        // Port 0 lets the system pick a free one, which localPort then reports.
        QVERIFY(held.bind(QHostAddress::LocalHost, 0));
        WebDavRecordStore store(QUrl(QStringLiteral("http://127.0.0.1:%1/zurufe/").arg(held.localPort())), {}, {});
        QCOMPARE(ZurufCloudSync::claim(store, id, QStringLiteral("desk"), {}), ZurufCloudSync::Claim::failed);
    }

    // The write-back replaces what belongs to the computer (assignment, title, answer) and removes
    // the request as handled. The phone's text is only filled in where there was none.
    void aWriteBackCarriesTheCalloutAndKeepsThePhonesWords()
    {
        const QUuid spoken = m_phone->capture({{QStringLiteral("text"), QStringLiteral("phone words")},
                                               {QStringLiteral("request"), QStringLiteral(R"({"action": "done"})")}});
        // Enters "desk" as the assignment, which the write-back below must replace with the
        // project's name.
        ZurufCloudSync::claim(*m_store, spoken, QStringLiteral("desk"), {});
        Find stored = callout(spoken);
        stored.title = QStringLiteral("Dark mode for Kiosk");
        stored.answer = QStringLiteral("Filed under Kiosk.");
        // Differs from the phone's text on purpose, to show which of the two is kept.
        stored.text = QStringLiteral("cleaned words");
        ZurufCloudSync::writeBack(*m_store, stored, QStringLiteral("Kiosk"), {});
        // A copy of the fields as they are now, so it has to be read again after the next
        // write-back.
        QJsonObject fields = *m_phone->fields(spoken);
        QCOMPARE(fields.value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
        QCOMPARE(fields.value(QStringLiteral("assignedTo")).toString(), QStringLiteral("Kiosk"));
        QCOMPARE(fields.value(QStringLiteral("title")).toString(), QStringLiteral("Dark mode for Kiosk"));
        QCOMPARE(fields.value(QStringLiteral("answer")).toString(), QStringLiteral("Filed under Kiosk."));
        QCOMPARE(fields.value(QStringLiteral("text")).toString(), QStringLiteral("phone words"));
        QVERIFY(!fields.contains(QStringLiteral("request")));

        // Without an assignment, title or answer those fields go, the claim's name too.
        ZurufCloudSync::writeBack(*m_store, callout(spoken), std::nullopt, {});
        fields = *m_phone->fields(spoken);
        for (const char* key : {"assignedTo", "title", "answer"})
            QVERIFY2(!fields.contains(QString::fromLatin1(key)), key);

        // A record without any text, as a voice note would leave it. Having no text of its own,
        // the callout supplies its raw value.
        const QUuid voice = m_phone->capture({});
        ZurufCloudSync::writeBack(*m_store, callout(voice), std::nullopt, {});
        QCOMPARE(m_phone->fields(voice)->value(QStringLiteral("text")).toString(), QStringLiteral("raw words"));
        // Once the callout has a text, that one is used and not the raw value.
        Find transcribed = callout(voice);
        transcribed.text = QStringLiteral("spoken text");
        // An empty text counts as none, so it is filled in just like a missing field.
        const QUuid empty = m_phone->capture(textOnly(QString()));
        transcribed.id = empty;
        ZurufCloudSync::writeBack(*m_store, transcribed, std::nullopt, {});
        QCOMPARE(m_phone->fields(empty)->value(QStringLiteral("text")).toString(), QStringLiteral("spoken text"));
    }

    // Both calls remove the request but differ in the rest: an answer also sets the status to
    // "beantwortet", while clearing leaves the status alone, so a new record stays new.
    void answersAndClearedRequestsReachThePhone()
    {
        const QUuid question = m_phone->capture(
            {{QStringLiteral("type"), QStringLiteral("chat")},
             {QStringLiteral("text"), QStringLiteral("what is Kiosk?")},
             {QStringLiteral("request"), QStringLiteral(R"({"action": "answer", "history": []})")}});
        ZurufCloudSync::writeChatAnswer(*m_store, question, QStringLiteral("A kiosk app."), {});
        const QJsonObject fields = *m_phone->fields(question);
        QCOMPARE(fields.value(QStringLiteral("status")).toString(), QStringLiteral("beantwortet"));
        QCOMPARE(fields.value(QStringLiteral("answer")).toString(), QStringLiteral("A kiosk app."));
        QVERIFY(!fields.contains(QStringLiteral("request")));
        QCOMPARE(fields.value(QStringLiteral("text")).toString(), QStringLiteral("what is Kiosk?"));

        const QUuid asked = m_phone->capture({{QStringLiteral("request"), QStringLiteral(R"({"action": "done"})")}});
        ZurufCloudSync::clearRequest(*m_store, asked, {});
        QVERIFY(!m_phone->fields(asked)->contains(QStringLiteral("request")));
        QCOMPARE(m_phone->fields(asked)->value(QStringLiteral("status")).toString(), QStringLiteral("neu"));

        // Clearing throws for a record that is gone, where a claim would just report lost.
        try {
            ZurufCloudSync::clearRequest(*m_store, QUuid::createUuid(), {});
            QFAIL("clearing the request of a missing record succeeded");
        } catch (const RecordStoreError& error) {
            QCOMPARE(error.code(), RecordStoreError::Code::unknownItem);
        }
    }

    // Each save or deletion names the version it is based on, and the server refuses it if the
    // record has moved on. This is what keeps one side from silently overwriting the other.
    void aSaveOfAnOutdatedVersionIsRefused()
    {
        const QUuid id = m_phone->capture(textOnly(QStringLiteral("v1")));
        StoredRecord record = m_store->fetch(uuids::toText(id), {});
        // Changes the record after it was fetched, so the etag held in the local copy is now out
        // of date.
        m_phone->setField(id, QStringLiteral("text"), QStringLiteral("v2"));
        record.setString(QStringLiteral("text"), QStringLiteral("mine"));
        try {
            m_store->save(record, RecordStore::SaveCondition::unchanged, {});
            QFAIL("an outdated save went through");
        } catch (const RecordStoreError& error) {
            QCOMPARE(error.code(), RecordStoreError::Code::serverRecordChanged);
        }
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("text")).toString(), QStringLiteral("v2"));
        try {
            // This condition asks that no record of the name exists yet. It fails with the same
            // code as an outdated version, so the code alone does not tell the two cases apart.
            m_store->save(record, RecordStore::SaveCondition::absent, {});
            QFAIL("a second record of one name was made");
        } catch (const RecordStoreError& error) {
            QCOMPARE(error.code(), RecordStoreError::Code::serverRecordChanged);
        }
        try {
            // Still the old etag: neither refused save may have brought the local copy up to date.
            m_store->remove(uuids::toText(id), record.etag, {});
            QFAIL("an outdated deletion went through");
        } catch (const RecordStoreError& error) {
            QCOMPARE(error.code(), RecordStoreError::Code::serverRecordChanged);
        }
        // Fetching again gives the current etag, and with it the same deletion goes through. That
        // shows the refusal above was due to the version alone.
        const StoredRecord current = m_store->fetch(uuids::toText(id), {});
        m_store->remove(uuids::toText(id), current.etag, {});
        QVERIFY(!m_phone->fields(id));
    }
};

TAVRIN_TEST(ZurufCloudSyncTest)
#include "ZurufCloudSyncTest.moc"
