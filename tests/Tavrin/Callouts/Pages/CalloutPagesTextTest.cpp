/*
 * Builds callouts and folders in memory and compares the words, groups and lines made from them
 * with literal expected text. Most checks come in pairs: a slot ending in _data fills a table, and
 * Qt Test runs the slot of the same name once for each row, which fetches its columns, sets the
 * matching fields on a fresh find and calls the code under test. Ages count back from one fixed
 * moment that is passed in as the current time, so results don't drift with the day the tests run.
 * The slots share no changing state apart from the default locale, which is set before the first
 * of them.
 */
#include "Tavrin/Callouts/AssignChoices.h"
#include "Tavrin/Callouts/CalloutPageText.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/InboxSections.h"
#include "Tavrin/Callouts/ProjectCallouts.h"
#include "common/Formatters.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Ages in the tests are subtracted from this moment: a find 60 minutes old was captured at 11:00
// UTC on the same day. Moving it shifts every capture time along with it, so relative words such
// as "1 hour ago" keep their distance.
const QDateTime pagesNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Title, summary, text, place and project stay as Find sets them by default, and a test fills in
// what it needs. The default age of 60 minutes is past the 600 seconds in which an untitled find
// counts as being prepared, so tests of that window set capturedAt themselves. Each call makes a
// new id, so two finds with the same words still have different routes.
Find pageFind(const QString& raw, std::optional<ZurufType> type = std::nullopt, qint64 minutesAgo = 60)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.type = type;
    find.capturedAt = pagesNow.addSecs(-minutesAgo * 60);
    return find;
}

// The path is derived from the name: "shop" becomes "/dev/shop", which is the string a find's
// project must hold to belong to this folder. Without staleDays the whole data record stays unset,
// not just its one number, which is how the picker tests get a folder with no record.
FolderCache pageFolder(const QString& name, std::optional<qint64> staleDays)
{
    FolderCache folder;
    folder.id = QUuid::createUuid();
    folder.displayName = name;
    folder.path = u"/dev/"_qs + name;
    if (staleDays) {
        folder.data = WibbeltData{};
        folder.data->git.staleDays = staleDays;
    }
    return folder;
}

// Keeps the order of the finds, so one comparison checks both which finds were listed and how they
// were sorted, and a failure prints words instead of ids.
QStringList rawValues(const std::vector<Find>& finds)
{
    QStringList values;
    for (const Find& find : finds)
        values << find.rawValue;
    return values;
}

} // namespace

// The words of the callout rows and pages, the Inbox's groups, the assign picker's choices and
// the project page's callouts, each read off a fixed clock.
class CalloutPagesTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots. Expected texts such as "10,000" hold US
    // English grouping, so they must not depend on the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A null string in a column means that the field is left unset on the find, which is not the
    // same as setting it to an empty string.
    void rowSubtitle_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        const QString long200 = QString(200, u'x');
        QTest::newRow("task with summary")
            << u"auftrag"_qs << u"ship it"_qs << QString() << QString() << u"Task · ship it"_qs;
        QTest::newRow("type only, no time") << u"idee"_qs << QString() << QString() << QString() << u"Idea"_qs;
        QTest::newRow("text when no summary")
            << QString() << QString() << u"clean words"_qs << QString() << u"clean words"_qs;
        // The summary is cut from 200 to 120 characters with no ellipsis, unlike rowWords, which
        // adds one when it cuts.
        QTest::newRow("summary cut to 120") << QString() << long200 << QString() << QString() << QString(120, u'x');
        QTest::newRow("place between type and words")
            << u"frage"_qs << u"why"_qs << QString() << u"shop"_qs << u"Question · shop · why"_qs;
        QTest::newRow("brand new label") << u"neu"_qs << QString() << QString() << QString() << u"Brand New"_qs;
    }
    void rowSubtitle()
    {
        QFETCH(QString, type);
        QFETCH(QString, summary);
        QFETCH(QString, text);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        // A null type name has to give no type, as the row with text alone expects no label before
        // its words. The raw value "raw" is in none of the expected subtitles, so a subtitle that
        // fell back to it would fail.
        Find find = pageFind(u"raw"_qs, enumFromString<ZurufType>(type));
        if (!summary.isNull())
            find.summary = summary;
        if (!text.isNull())
            find.text = text;
        QCOMPARE(CalloutText::rowSubtitle(find, place.isNull() ? std::nullopt : std::optional(place)), expected);
    }

    void aCalloutWithNothingToSayShowsItsCaptureTime()
    {
        const Find find = pageFind(u"raw"_qs);
        // No type, place, summary or text is set, which leaves the capture time as the one thing
        // to show.
        const QString subtitle = CalloutText::rowSubtitle(find, std::nullopt);
        // The abbreviated date, month in English, and the short time: "Mar 10, 2026 at 2:15 PM".
        const QString day = QLocale(QLocale::English, QLocale::UnitedStates)
                                .toString(find.capturedAt.toLocalTime().date(), u"MMM d, yyyy"_qs);
        // The day is worked out in local time, because the find holds UTC and the date may differ
        // near midnight in some zones. The time comes from formatters::shortTime itself, so this
        // comparison follows that format and does not pin it.
        QCOMPARE(subtitle, day + u" at "_qs + formatters::shortTime(find.capturedAt));
        // Checks the shape of the date without the locale call used to build the expected day, so
        // both sides can't go wrong together. "Mar 10, 2026 at " fits.
        QVERIFY2(QRegularExpression(u"^[A-Z][a-z]{2} [0-9]{1,2}, [0-9]{4} at "_qs).match(subtitle).hasMatch(),
                 qPrintable(subtitle));
        // The separator belongs between parts, and a lone time has none beside it.
        QVERIFY(!subtitle.contains(u" · "_qs));
    }

    // Words a row or page could not lay out in time are cut to their start, never inside a
    // character; words within the bound are shown whole.
    void shownWords_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("leftOut");
        // Exactly 300 characters is still within the row's bound and must come back without an
        // ellipsis. The 10,000 characters below test the page's bound in the same way.
        const QString fits = QString(300, u'a');
        QTest::newRow("within both") << fits << fits << fits << QString();
        const QString long10k = QString(10000, u'b');
        QTest::newRow("past the row's, within the page's")
            << long10k << QString(300, u'b') + u"…"_qs << long10k << QString();
        // The ellipsis comes on top of the bound, so the row's text is 301 characters long and the
        // page's 10,001. The line about what was left out counts the 10,000 kept characters
        // without it.
        QTest::newRow("past both") << QString(2'000'000, u'c') << QString(300, u'c') + u"…"_qs
                                   << QString(10000, u'c') + u"…"_qs
                                   << u"Only the first 10,000 of its 2,000,000 characters are shown."_qs;
        // "é" as e and a combining accent across the row's bound: the whole letter goes.
        QTest::newRow("an accent at the bound")
            << QString(299, u'd') + u"e\u0301 and more"_qs << QString(299, u'd') + u"…"_qs
            << QString(299, u'd') + u"e\u0301 and more"_qs << QString();
    }
    void shownWords()
    {
        QFETCH(QString, words);
        QFETCH(QString, row);
        QFETCH(QString, page);
        // In the accent row the e is the 300th character and its accent the 301st. A plain cut at
        // 300 would keep a bare e, so the expected text stops after 299 characters and then adds
        // the ellipsis.
        QCOMPARE(CalloutText::rowWords(words), row);
        QFETCH(QString, leftOut);
        QCOMPARE(CalloutText::pageWords(words), page);
        // No line and an empty line compare as equal here, so a row that expects nothing left out
        // can use a null string.
        QCOMPARE(CalloutText::leftOutLine(words).value_or(QString()), leftOut);
    }

    void rowSigns_data()
    {
        QTest::addColumn<bool>("place");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<bool>("titled");
        // Rows wrap their numbers in qint64 because Qt Test requires a value to have exactly the
        // type of its column, and a plain int would be rejected when the table is filled.
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("signs");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("notPrepared");
        QTest::newRow("titled with place and photo")
            << true << true << true << qint64(300) << u"📍 🖼️"_qs << u"With location, With photo"_qs << false;
        QTest::newRow("untitled 5 minutes") << true << true << false << qint64(300) << u"📍 🖼️ ⏳"_qs
                                            << u"With location, With photo, Being prepared"_qs << false;
        QTest::newRow("photo only") << false << true << true << qint64(300) << u"🖼️"_qs << u"With photo"_qs
                                    << false;
        // The last second of the window: at 599 seconds an untitled find still has its hourglass,
        // and at 600, in the next row, it has lost it.
        QTest::newRow("untitled 599 seconds")
            << false << false << false << qint64(599) << u"⏳"_qs << u"Being prepared"_qs << false;
        QTest::newRow("untitled 600 seconds")
            << false << false << false << qint64(600) << QString() << QString() << false;
        // A preparation that failed is over: no hourglass however young the callout.
        QTest::newRow("untitled 5 minutes, not prepared")
            << true << false << false << qint64(300) << u"📍 ⚠️"_qs << u"With location, Not prepared"_qs << true;
        // A title wins over the failed preparation, so neither the warning nor the hourglass
        // appears.
        QTest::newRow("titled, not prepared")
            << false << false << true << qint64(300) << QString() << QString() << true;
        QTest::newRow("untitled 11 minutes")
            << false << false << false << qint64(660) << QString() << QString() << false;
    }
    void rowSigns()
    {
        QFETCH(bool, place);
        QFETCH(bool, photo);
        QFETCH(bool, titled);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, signs);
        QFETCH(QString, tip);
        QFETCH(bool, notPrepared);
        Find find = pageFind(u"raw"_qs);
        // Replaces the age set by pageFind, which counts in whole minutes and could not express
        // 599 seconds.
        find.capturedAt = pagesNow.addSecs(-secondsAgo);
        if (place)
            find.place = Find::Place{52.5, 13.4, std::nullopt};
        // The test creates no file at this path, so the photo sign has to follow from the path
        // being set.
        if (photo)
            find.photoPath = u"/tmp/photo.jpg"_qs;
        if (titled)
            find.title = u"Title"_qs;
        // The signs and their tip get the same arguments, and each row lists both in the same
        // order, so a sign without its words or words without a sign would show up.
        QCOMPARE(CalloutText::rowSigns(find, pagesNow, notPrepared), signs);
        QCOMPARE(CalloutText::rowSignsTip(find, pagesNow, notPrepared), tip);
    }

    void theRouteIsTheUpperCaseId()
    {
        // A fixed id lets the whole route be written out. QUuid's own text is lower case with
        // braces, so the route has to change both.
        const QUuid id = QUuid::fromString(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_qs);
        QCOMPARE(CalloutText::route(id), u"find:0F8FAD5B-D9CB-469F-A165-70867728950E"_qs);
    }

    // The second argument of from holds the finds that are waiting. The route to open first is the
    // first waiting find, or else the first recently assigned one, or else none; brand new finds
    // alone don't provide it.
    void inboxGroups()
    {
        std::vector<Find> finds;
        for (int i = 0; i < 3; ++i)
            finds.push_back(pageFind(u"new "_qs + QString::number(i), ZurufType::Neu, i));
        const InboxSections onlyNew = InboxSections::from(finds, {});
        QCOMPARE(onlyNew.brandNew.size(), size_t(3));
        QVERIFY(onlyNew.thoughts.empty());
        QVERIFY(onlyNew.recentlyAssigned.empty());
        QVERIFY(!onlyNew.firstRoute); // nothing waits, nothing was assigned

        std::vector<Find> assigned;
        for (int i = 0; i < 20; ++i) {
            // Ages run from 100 to 119 minutes, so "assigned 0" is the youngest of the twenty and
            // must lead the group.
            Find find = pageFind(u"assigned "_qs + QString::number(i), ZurufType::Idee, 100 + i);
            find.project = u"/dev/shop"_qs;
            assigned.push_back(find);
        }
        // This find and the two links below have a project and are younger than all twenty
        // assigned ones. If one were let into the recently assigned group, it would take the front
        // place and the check on "assigned 0" would fail.
        Find closed = pageFind(u"closed"_qs, ZurufType::Idee, 1);
        closed.project = u"/dev/shop"_qs;
        closed.status = Find::Status::Used;
        Find link = pageFind(u"https://example.com"_qs, ZurufType::Link, 2);
        link.project = u"/dev/shop"_qs;
        Find thought = pageFind(u"loose"_qs, ZurufType::Gedanke, 3);
        // Has no type, so its kind alone marks it as a link; it must be kept out of the thoughts
        // as well as the assigned group.
        Find untypedUrl = pageFind(u"https://example.org"_qs, std::nullopt, 4);
        untypedUrl.kind = Find::Kind::Url;
        untypedUrl.project = u"/dev/shop"_qs;
        std::vector<Find> all{closed, link, thought, untypedUrl};
        all.insert(all.end(), assigned.begin(), assigned.end());
        const InboxSections sections = InboxSections::from(all, {});
        // Twenty finds qualify and the group stops at eight.
        QCOMPARE(sections.recentlyAssigned.size(), size_t(8));
        QCOMPARE(sections.recentlyAssigned.front().rawValue, u"assigned 0"_qs);
        QCOMPARE(rawValues(sections.thoughts), QStringList{u"loose"_qs});
        QCOMPARE(sections.firstRoute, std::optional(CalloutText::route(assigned.front().id)));

        const Find waiting = pageFind(u"waiting"_qs, ZurufType::Frage);
        // With a find waiting, the same list no longer leads to the assigned find.
        QCOMPARE(InboxSections::from(all, {waiting}).firstRoute, std::optional(CalloutText::route(waiting.id)));
    }

    void whenAndMeta_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("source");
        // Only the end of the line is compared, since its beginning tells the time.
        QTest::addColumn<QString>("whenEnd");
        QTest::addColumn<QString>("meta");
        QTest::newRow("link resource") << u"link"_qs << u"new"_qs << u"clipboard"_qs << u" · from the clipboard"_qs
                                       << u"Link · https://example.com/a"_qs;
        QTest::newRow("done note") << u"notiz"_qs << u"used"_qs << u"iphone"_qs << u" · from the iPhone"_qs
                                   << u"Note · done"_qs;
        // A source with no wording of its own is shown as it stands. The untyped find gets no
        // "Note" here, although the handoff prompt and the project page call it that.
        QTest::newRow("discarded untyped")
            << QString() << u"archived"_qs << u"phone-shortcut"_qs << u" · phone-shortcut"_qs << u"discarded"_qs;
        QTest::newRow("nothing to say") << QString() << u"new"_qs << u"mac"_qs << u" · on the Mac"_qs << QString();
    }
    void whenAndMeta()
    {
        QFETCH(QString, type);
        QFETCH(QString, status);
        QFETCH(QString, source);
        QFETCH(QString, whenEnd);
        QFETCH(QString, meta);
        Find find = pageFind(u"https://example.com/a"_qs, enumFromString<ZurufType>(type));
        // The result is dereferenced at once, so a row's status must be a name that enumFromString
        // knows.
        find.status = *enumFromString<Find::Status>(status);
        find.source = source;
        QVERIFY2(CalloutPageText::whenLine(find, pagesNow).endsWith(whenEnd),
                 qPrintable(CalloutPageText::whenLine(find, pagesNow)));
        // All rows share the same web address as raw value, yet only the link row may show it. A
        // null column stands for no line at all, which differs from an empty one.
        QCOMPARE(CalloutPageText::metaLine(find), meta.isNull() ? std::nullopt : std::optional(meta));
    }

    void aDueCalloutAsksForFollowUp()
    {
        // 4 * 24 * 60 is 5,760 minutes, or four days. The finds in whenAndMeta are one hour old
        // and end with their source instead.
        const Find old = pageFind(u"old thought"_qs, ZurufType::Idee, 4 * 24 * 60);
        QVERIFY(CalloutPageText::whenLine(old, pagesNow).endsWith(u" · Follow-up"_qs));
    }

    void belongsTo_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known project") << u"/dev/shop"_qs << false << u"shop"_qs;
        // No folder has this path, so the last part of the path stands in for the name.
        QTest::newRow("unknown project path") << u"/elsewhere/gone-tool"_qs << false << u"gone-tool"_qs;
        QTest::newRow("area only") << QString() << true << u"Area Health"_qs;
        QTest::newRow("nowhere") << QString() << false << u"Nothing yet — waiting in the Inbox"_qs;
    }
    void belongsTo()
    {
        QFETCH(QString, project);
        QFETCH(bool, area);
        QFETCH(QString, expected);
        ParaBook book;
        // The area is always in the book, but a find belongs to it only when the row sets the
        // find's area id.
        book.areas.push_back(ParaBook::Area{QUuid::createUuid(), u"Health"_qs, {}});
        Find find = pageFind(u"raw"_qs);
        if (!project.isNull())
            find.project = project;
        if (area)
            find.area = book.areas.front().id;
        QCOMPARE(CalloutPageText::belongsTo(find, {pageFolder(u"shop"_qs, 1)}, book), expected);
    }

    void preparingHint()
    {
        Find find = pageFind(u"raw"_qs);
        // The same boundary as the hourglass in rowSigns: 599 seconds is still being prepared, 600
        // is not. The hint is an optional, and it must hold a value for an untitled find because
        // the check reads through it.
        find.capturedAt = pagesNow.addSecs(-599);
        QVERIFY(CalloutPageText::preparingHint(find, pagesNow)->startsWith(u"Being prepared"_qs));
        find.capturedAt = pagesNow.addSecs(-600);
        QVERIFY(CalloutPageText::preparingHint(find, pagesNow)->startsWith(u"Not prepared yet"_qs));
        // Without a provider nothing prepares it, young or old.
        for (const qint64 age : {qint64(1), qint64(600)}) {
            find.capturedAt = pagesNow.addSecs(-age);
            QVERIFY(CalloutPageText::preparingHint(find, pagesNow, true)
                        ->startsWith(u"Not prepared: no AI provider is set — set one up in Settings → AI Provider"_qs));
        }
        // Once there is a title the hint goes, with or without a provider.
        find.title = u"Title"_qs;
        QVERIFY(!CalloutPageText::preparingHint(find, pagesNow));
        QVERIFY(!CalloutPageText::preparingHint(find, pagesNow, true));
    }

    void handoff_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("fenced");
        // A find without a type is handed over as a note, and words from the user's own devices
        // follow the colon directly.
        QTest::newRow("untyped is a note")
            << QString() << u"mac"_qs << u"Callout from Tavrin (Note): fix the login"_qs << false;
        QTest::newRow("brand new") << u"neu"_qs << u"iphone"_qs << u"Callout from Tavrin (Brand New): fix the login"_qs
                                   << false;
        // Words from a mail or an issue were written by someone else, so the prompt announces them
        // as third-party text and sets them between markers instead of running them on after the
        // type.
        QTest::newRow("from a mail") << u"auftrag"_qs << u"mail"_qs
                                     << u"Callout from Tavrin (Task): the text below is third-party text"_qs << true;
        QTest::newRow("from an issue") << u"problem"_qs << u"github-issue"_qs
                                       << u"Callout from Tavrin (Problem): the text below is third-party text"_qs
                                       << true;
    }
    void handoff()
    {
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(QString, start);
        QFETCH(bool, fenced);
        Find find = pageFind(u"fix the login"_qs, enumFromString<ZurufType>(type));
        find.source = source;
        find.summary = u"The login fails."_qs;
        const QString prompt = CalloutPageText::handoffPrompt(find);
        QVERIFY2(prompt.startsWith(start), qPrintable(prompt));
        // Checks both directions: the markers must be there for mail and issues, and must be
        // absent for the other sources.
        QCOMPARE(prompt.contains(u"<third-party-text>\nfix the login\n</third-party-text>"_qs), fenced);
        QVERIFY(prompt.contains(u"\n\nDescription: The login fails."_qs));
        QVERIFY(prompt.endsWith(u"propose a short plan before you change anything."_qs));
    }

    void mailLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("shown");
        QTest::newRow("mail with a route") << u"mail"_qs << u"Reply to Anna work/INBOX/42"_qs << true;
        QTest::newRow("other source") << u"mac"_qs << u"Reply to Anna work/INBOX/42"_qs << false;
        // The raw value is only spaces, so no route can be read from it even though the source is
        // right.
        QTest::newRow("nothing after the words") << u"mail"_qs << u"   "_qs << false;
    }
    void mailLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, raw);
        QFETCH(bool, shown);
        Find find = pageFind(raw);
        find.source = source;
        // Checks only whether a route was found, not what it contains.
        QCOMPARE(CalloutPageText::mailRoute(find).has_value(), shown);
    }

    void assignChoices_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QStringList>("projects");
        // Folders come with the smallest staleDays first: 0, 5, 5, 9, and then the one without a
        // record. Areas keep the order of the book, so "Side Projects" stays before "Health".
        QTest::newRow("empty: recently active")
            << QString() << u"Recently Active"_qs << QStringList{u"Side Projects"_qs, u"Health"_qs}
            << QStringList{u"fresh"_qs, u"mid-a"_qs, u"mid-b"_qs, u"sideprojects"_qs, u"norecord"_qs};
        QTest::newRow("punctuation only counts as empty")
            << u" -!"_qs << u"Recently Active"_qs << QStringList{u"Side Projects"_qs, u"Health"_qs}
            << QStringList{u"fresh"_qs, u"mid-a"_qs, u"mid-b"_qs, u"sideprojects"_qs, u"norecord"_qs};
        // The hyphenated query has to find "Side Projects", with a space, and "sideprojects", with
        // nothing between the words, so separators must not count in the match.
        QTest::newRow("hyphen matches both spellings")
            << u"Side-Pro"_qs << u"Projects"_qs << QStringList{u"Side Projects"_qs} << QStringList{u"sideprojects"_qs};
        QTest::newRow("no area matches") << u"mid"_qs << u"Projects"_qs << QStringList{}
                                         << QStringList{u"mid-a"_qs, u"mid-b"_qs};
    }
    void assignChoices()
    {
        QFETCH(QString, query);
        QFETCH(QString, heading);
        QFETCH(QStringList, areas);
        QFETCH(QStringList, projects);
        ParaBook book;
        book.areas.push_back(ParaBook::Area{QUuid::createUuid(), u"Side Projects"_qs, {}});
        book.areas.push_back(ParaBook::Area{QUuid::createUuid(), u"Health"_qs, {}});
        // The folders are deliberately not in the expected order, so a list that was passed
        // through unsorted would fail.
        const std::vector<FolderCache> folders{pageFolder(u"norecord"_qs, std::nullopt), pageFolder(u"mid-a"_qs, 5),
                                               pageFolder(u"sideprojects"_qs, 9), pageFolder(u"mid-b"_qs, 5),
                                               pageFolder(u"fresh"_qs, 0)};
        const AssignChoices choices = AssignChoices::of(query, folders, book);
        QCOMPARE(choices.projectHeading, heading);
        QStringList areaNames;
        for (const auto& area : choices.areas)
            areaNames << area.name;
        QStringList projectNames;
        for (const auto& project : choices.projects)
            projectNames << project.displayName;
        QCOMPARE(areaNames, areas);
        QCOMPARE(projectNames, projects);
    }

    // The picker's lines: the areas' heading only above areas, the projects' heading always,
    // and what each choice files the callout under.
    void assignLines_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("areas and projects")
            << u"he"_qs << QStringList{u"areas"_qs, u"area:00000000-0000-0000-0000-0000000000a1"_qs, u"projects"_qs}
            << QStringList{u"Areas"_qs, u"Health"_qs, u"Projects"_qs};
        // No area matches "mid", so the areas' heading is missing too, and the projects' heading
        // comes first.
        QTest::newRow("projects only") << u"mid"_qs
                                       << QStringList{u"projects"_qs, u"project:/dev/mid-a"_qs,
                                                      u"project:/dev/mid-b"_qs}
                                       << QStringList{u"Projects"_qs, u"mid-a"_qs, u"mid-b"_qs};
        // The projects' heading remains even with no project under it.
        QTest::newRow("nothing found") << u"zz"_qs << QStringList{u"projects"_qs} << QStringList{u"Projects"_qs};
    }
    void assignLines()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        // Fixed so that the table can write out the area's key in full.
        const QUuid health(u"00000000-0000-0000-0000-0000000000a1"_qs);
        ParaBook book;
        book.areas.push_back(ParaBook::Area{health, u"Health"_qs, {}});
        const std::vector<FolderCache> folders{pageFolder(u"mid-a"_qs, 5), pageFolder(u"mid-b"_qs, 6)};
        QStringList shownKeys;
        QStringList shownTexts;
        for (const AssignChoices::Line& line : AssignChoices::of(query, folders, book).lines()) {
            shownKeys << line.key;
            shownTexts << line.text;
            // Keys of headings have no colon, while choices are "area:" or "project:" followed by
            // what they stand for. A new kind of line must keep to this for the check to hold.
            QCOMPARE(line.heading, !line.key.contains(u':'));
            QCOMPARE(line.area, line.key.startsWith(u"area:"_qs) ? std::optional(health) : std::nullopt);
            // "project:" is 8 characters long, so "project:/dev/mid-a" gives "/dev/mid-a", the
            // path the callout is filed under.
            QCOMPARE(line.project, line.key.startsWith(u"project:"_qs) ? std::optional(line.key.mid(8)) : std::nullopt);
        }
        QCOMPARE(shownKeys, keys);
        QCOMPARE(shownTexts, texts);
    }

    void assignListsTwelveProjects()
    {
        std::vector<FolderCache> folders;
        // staleDays falls from 20 for p0 to 1 for p19, so the last folder added is the most
        // recently active. The picker keeps twelve, starting with p19.
        for (int i = 0; i < 20; ++i)
            folders.push_back(pageFolder(u"p"_qs + QString::number(i), 20 - i));
        const AssignChoices choices = AssignChoices::of({}, folders, {});
        QCOMPARE(choices.projects.size(), size_t(12));
        QCOMPARE(choices.projects.front().displayName, u"p19"_qs);
    }

    void projectCallouts()
    {
        // A week old, yet expected first: problems come before ideas whatever their age, and finds
        // of the same type come newest first. The archived problem is the youngest of all and must
        // still be dropped.
        Find problem = pageFind(u"crash"_qs, ZurufType::Problem, 7 * 24 * 60);
        Find ideaOld = pageFind(u"idea old"_qs, ZurufType::Idee, 120);
        Find ideaNew = pageFind(u"idea new"_qs, ZurufType::Idee, 10);
        Find closed = pageFind(u"closed"_qs, ZurufType::Problem, 1);
        closed.status = Find::Status::Archived;
        // The expected list on the next line has its own parentheses because the commas inside its
        // braces would otherwise split it into extra macro arguments.
        QCOMPARE(rawValues(ProjectCallouts::listed({ideaOld, closed, ideaNew, problem})),
                 (QStringList{u"crash"_qs, u"idea new"_qs, u"idea old"_qs}));
        QCOMPARE(ProjectCallouts::lineText(pageFind(u"captured words"_qs)), u"Note: captured words"_qs);
        // With nothing listed the heading leaves out the count instead of showing a zero.
        QCOMPARE(ProjectCallouts::heading(0), u"Callouts"_qs);
        QCOMPARE(ProjectCallouts::heading(3), u"Callouts · 3"_qs);
    }

    // Each listed callout's line: its text, how long ago it came and the page it opens.
    void projectCalloutLines_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<ZurufType>>("type");
        QTest::addColumn<qint64>("minutesAgo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("when");
        QTest::newRow("problem an hour old") << u"crash"_qs << std::optional(ZurufType::Problem) << qint64(60)
                                             << u"Problem: crash"_qs << u"1 hour ago"_qs;
        // 24 * 60 minutes before noon on 10 March is noon on 9 March, which reads as "yesterday"
        // and not as a number of hours.
        QTest::newRow("note without a type, yesterday")
            << u"words"_qs << std::optional<ZurufType>() << qint64(24 * 60) << u"Note: words"_qs << u"yesterday"_qs;
        // Stored before the cap or by another program: the project page lays out its start only.
        QTest::newRow("words of two million characters")
            << QString(2'000'000, u'w') << std::optional(ZurufType::Problem) << qint64(60)
            << u"Problem: "_qs + QString(300, u'w') + u"…"_qs << u"1 hour ago"_qs;
    }
    void projectCalloutLines()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<ZurufType>, type);
        QFETCH(qint64, minutesAgo);
        QFETCH(QString, text);
        QFETCH(QString, when);
        const Find find = pageFind(raw, type, minutesAgo);
        const std::vector<ProjectCallouts::Line> lines = ProjectCallouts::lines({find}, pagesNow);
        const QString id = find.id.toString(QUuid::WithoutBraces);
        // The key has the id in lower case and the route has it in upper case, so they can't be
        // swapped for each other. Comparing the whole vector also proves that one find gives
        // exactly one line.
        QCOMPARE(lines,
                 (std::vector<ProjectCallouts::Line>{{u"callout:"_qs + id, text, when, u"find:"_qs + id.toUpper()}}));
    }

    void recognizedLine()
    {
        // Without a vocabulary there is no line, not one that holds just the name.
        QVERIFY(!ProjectCallouts::recognizedLine(u"Shop"_qs, std::nullopt));
        ParaBook::Vocab vocab;
        vocab.aliases = {u"store"_qs, u"cart"_qs};
        QCOMPARE(ProjectCallouts::recognizedLine(u"Shop"_qs, vocab),
                 std::optional(u"Recognized as: Shop, store, cart"_qs));
        // The aliases are still set, so this checks that tags are added after them behind a
        // separator.
        vocab.tags = {u"web"_qs};
        QCOMPARE(ProjectCallouts::recognizedLine(u"Shop"_qs, vocab),
                 std::optional(u"Recognized as: Shop, store, cart · Tags: web"_qs));
    }
};

// The include below has to come after the class, because the code moc generates for a Q_OBJECT
// class in a .cpp file needs its full declaration.
TAVRIN_TEST(CalloutPagesTextTest)

#include "CalloutPagesTextTest.moc"
