/*
 * Checks the note sheet and the sending of a note separately. The sheet tests show a real widget,
 * work its controls and compare what its callback received. The sending tests call
 * QVNLiveNote::send directly, with a stubbed service or a null kit, and compare the returned
 * notice, the request body and the log lines. The pinned language and the log are shared state, so
 * both are set up before each test for the exact texts and line counts to hold.
 */
#include "QuillonKit/Live/QVNLiveNote.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Views/Overlay/QVNLiveNoteSheet.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray liveNotesPath = "/v1/testers/me/live/notes";

// The id is random on each call, so no expected value may depend on it; the exact body comparison
// below covers only the snapshot and the screenshot.
QVNLiveNoteDraft draft()
{
    return QVNLiveNoteDraft{QUuid::createUuid(), R"({"texts":["Inbox"]})", u"iVBORw0"_qs};
}

// Keeps each callback result in order, so the size also counts the calls. An empty optional means
// cancelled, while an optional holding an empty string means sent without text.
struct Answers {
    std::vector<std::optional<QString>> results;
    // The returned function captures this, so the Answers must stay in place and outlive the
    // sheet; the tests declare it first, which destroys it last.
    std::function<void(std::optional<QString>)> recorder()
    {
        return [this](std::optional<QString> result) { results.push_back(std::move(result)); };
    }
};

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end.
class LiveNoteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each data row too, not just once per test function.
    void init()
    {
        QVNL10n::pinned() = QVNLanguage::en;
        qvnlog::clear();
    }
    // Runs even when a check fails and returns early, so a German pin can't leak into the next
    // test.
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void theSheetHandsBackWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("press"); // the button's name, or "return"
        QTest::addColumn<std::optional<QString>>("result");
        // The outer spaces must survive: the sheet hands the text back untrimmed.
        QTest::newRow("send") << u"  the total is wrong "_qs << u"qvn_live_note_send"_qs
                              << std::optional(u"  the total is wrong "_qs);
        QTest::newRow("send empty") << QString() << u"qvn_live_note_send"_qs << std::optional(QString());
        QTest::newRow("return sends") << u"odd"_qs << u"return"_qs << std::optional(u"odd"_qs);
        QTest::newRow("cancel") << u"never mind"_qs << u"qvn_live_note_cancel"_qs << std::optional<QString>();
    }
    void theSheetHandsBackWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, press);
        QFETCH(std::optional<QString>, result);
        Answers answers;
        QVNLiveNoteSheet sheet(answers.recorder());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* text = sheet.findChild<QLineEdit*>(u"qvn_live_note_text"_qs);
        QVERIFY(text);
        QVERIFY(text->text().isEmpty());
        QTest::keyClicks(text, typed);
        if (press == u"return") {
            QTest::keyClick(text, Qt::Key_Return);
        } else {
            auto* button = sheet.findChild<QPushButton*>(press);
            QVERIFY(button);
            button->click();
            // The second click must not produce a second answer; the comparison below expects
            // exactly one entry.
            button->click();
        }
        QCOMPARE(answers.results, (std::vector<std::optional<QString>>{result}));
    }

    void theSheetSpeaksBothLanguages_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("send");
        QTest::newRow("English") << false << u"What do you notice on this screen?"_qs << u"Send"_qs;
        QTest::newRow("German") << true << u"Was fällt dir auf diesem Screen auf?"_qs << u"Senden"_qs;
    }
    void theSheetSpeaksBothLanguages()
    {
        QFETCH(bool, german);
        QFETCH(QString, placeholder);
        QFETCH(QString, send);
        // Set before the sheet is built, replacing the English pin from init().
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        Answers answers;
        QVNLiveNoteSheet sheet(answers.recorder());
        sheet.resize(420, 200);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.findChild<QLineEdit*>(u"qvn_live_note_text"_qs)->placeholderText(), placeholder);
        QCOMPARE(sheet.findChild<QPushButton*>(u"qvn_live_note_send"_qs)->text(), send);
        QVERIFY(saveShot(sheet, german ? u"live-note-de"_qs : u"live-note"_qs));
    }

    void aSentNoteCarriesItsDraft()
    {
        ServiceKit kit;
        kit.service.answer(liveNotesPath, {answered("{}")});
        const QString notice = finish(QVNLiveNote::send(kit.kit.kit, QString(), draft()));
        QCOMPARE(notice, u"Sent to Claude."_qs);
        const auto sent = kit.service.requestsTo(liveNotesPath);
        QCOMPARE(sent.size(), 1);
        // Comparing parsed objects ignores key order and spacing but still fails on an extra key.
        // The draft's snapshot string must arrive as a nested object, not as quoted text.
        QCOMPARE(sentBody(sent.at(0)),
                 QJsonDocument::fromJson(
                     R"({"project_id":"proj-1","text":"","snapshot":{"texts":["Inbox"]},"screenshot":"iVBORw0"})")
                     .object());
        QVERIFY(qvnlog::lines().isEmpty());
    }

    void aNoteThatCannotGoSaysWhy()
    {
        const QString reason = QString::fromUtf8(QuillonKitError::missingActiveSession().what());
        // With a null kit the failure still comes back as a notice.
        const QString notice = finish(QVNLiveNote::send(nullptr, u"hi"_qs, draft()));
        QCOMPARE(notice, u"Could not send: "_qs + reason);
        QCOMPARE(qvnlog::lines().size(), 1);
        QVERIFY(qvnlog::lines().front().endsWith(u" warning Send to Claude failed: "_qs + reason));
    }

    void aRefusedNoteSaysWhyInGerman()
    {
        QVNL10n::pinned() = QVNLanguage::de;
        ServiceKit kit;
        kit.service.answer(liveNotesPath, {StubReply{500, "down", {}, 0}});
        const QString notice = finish(QVNLiveNote::send(kit.kit.kit, u"hi"_qs, draft()));
        const QString reason = QString::fromUtf8(QuillonKitError::httpStatus(500, u"down"_qs).what());
        QCOMPARE(notice, u"Senden fehlgeschlagen: "_qs + reason);
        QCOMPARE(qvnlog::lines().size(), 1);
        // The log line stays English although the notice is German.
        QVERIFY(qvnlog::lines().front().endsWith(u" warning Send to Claude failed: "_qs + reason));
    }
};

TAVRIN_TEST(LiveNoteTest)
#include "LiveNoteTest.moc"
