/*
 * Covers the chat page in two steps: first the pure functions in chatRows that turn messages into
 * list rows and resolve chips, then a live ChatPage on top of a store, a RovivoChat and a fake
 * provider. In the second step a typed question travels from the input field through the chat to
 * the provider, and the answer comes back as a transcript row with chips. The mascot's mood and
 * the locked input follow the chat's thinking state.
 */
#include "Tavrin/Chat/Views/ChatPage.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Chat/Views/ChatRows.h"
#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// A gem of nullopt gives a project whose open chip shows the name without a number.
FolderCache project(const QString& name, std::optional<qint64> gem)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = u"/work/"_qs + name;
    row.data = WibbeltData{};
    row.data->scoring.overallGemScore = gem;
    return row;
}

ChatMessage answer(QList<QUuid> referenced)
{
    return {QUuid::createUuid(), false, u"Look at these."_qs, QDateTime::currentDateTimeUtc(), referenced};
}

} // namespace

class ChatPageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsAndChips()
    {
        const FolderCache ledger = project(u"ledger"_qs, 72);
        const FolderCache pixel = project(u"pixel"_qs, std::nullopt);
        // An id that matches no project passed to rows(), placed between two known ones to show
        // that it is skipped without disturbing its neighbours.
        const QUuid gone = QUuid::createUuid();
        const std::vector<ChatMessage> messages{
            {QUuid::createUuid(), true, u"Which?"_qs, QDateTime::currentDateTimeUtc(), {}},
            answer({ledger.id, gone, pixel.id})};
        const RowMark mascot = RowMark::picture(Mascot::image(MascotMood::waving, 24));
        const std::vector<ListRow> rows = chatRows::rows(messages, {ledger, pixel}, u"Mira"_qs, mascot);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].subtitle, u"You"_qs);
        QVERIFY(rows[0].actions.isEmpty());
        QCOMPARE(rows[0].mark, std::optional<RowMark>()); // the question stands without the mascot
        QCOMPARE(rows[1].subtitle, u"Mira"_qs);
        QCOMPARE(rows[1].mark, std::optional(mascot));
        // Compared in device-independent units, because the pixel size of a picture grows with the
        // screen's scale factor.
        QCOMPARE(rows[1].mark->pictureValue()->deviceIndependentSize(), QSizeF(24, 24));
        // A project removed since the answer has no chips.
        QCOMPARE(RowAction::captions(rows[1].actions),
                 (QStringList{u"ledger 72"_qs, u"🔬 ledger"_qs, u"pixel"_qs, u"🔬 pixel"_qs}));
        // A chip is found again from the row's key and the caption alone, so the captions built by
        // rows() and those understood by chipOf must stay in step.
        QCOMPARE(chatRows::chipOf(messages, {ledger, pixel}, rows[1].key, u"🔬 pixel"_qs),
                 std::optional(chatRows::Chip{chatRows::Chip::Kind::Analyse, pixel.id}));
        QCOMPARE(chatRows::chipOf(messages, {ledger, pixel}, rows[1].key, u"ledger 72"_qs),
                 std::optional(chatRows::Chip{chatRows::Chip::Kind::Open, ledger.id}));
        // The caption exists, but on the other row: a question has no chips, so the key must count
        // as well.
        QVERIFY(!chatRows::chipOf(messages, {ledger, pixel}, rows[0].key, u"ledger 72"_qs));
        // The answer's Markdown reads as rendered; the question stands as typed.
        const std::vector<ChatMessage> marked{
            {QUuid::createUuid(), true, u"Is **ledger** next?"_qs, QDateTime::currentDateTimeUtc(), {}},
            {QUuid::createUuid(), false, u"Yes: **ledger**, then `pixel`."_qs, QDateTime::currentDateTimeUtc(), {}}};
        const std::vector<ListRow> markedRows = chatRows::rows(marked, {}, u"Mira"_qs);
        QCOMPARE(markedRows[0].title, u"Is **ledger** next?"_qs);
        QCOMPARE(markedRows[1].title, u"Yes: ledger, then pixel."_qs);
        const std::vector<ListRow> empty = chatRows::rows({}, {}, u"Mira"_qs);
        // An empty conversation still yields one row, the hint, which is why the page test below
        // starts with a row count of 1.
        QCOMPARE(empty.size(), size_t(1));
        QCOMPARE(empty[0].title, chatRows::emptyTitle);
        QCOMPARE(chatRows::placeholder(u"Mira"_qs), u"Ask Mira…"_qs);
    }

    void thePageFollowsTheChat()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setCachedFolders({project(u"ledger"_qs, 60)});
        auto ai = std::make_shared<test::FakeAIProvider>();
        // The answer has to name the cached project, since the chips checked at the end come from
        // that match.
        ai->answerText(test::FakeAIProvider::Operation::Complete, u"Try ledger."_qs);
        store.setAIProvider(ai);
        RovivoChat chat(store);
        ChatPage page(store, chat);
        page.show();
        auto* transcript = page.findChild<RowListView*>(u"chatTranscript"_qs);
        auto* input = page.findChild<QLineEdit*>(u"chatInput"_qs);
        auto* send = page.findChild<QPushButton*>(u"chatSend"_qs);
        // findChild returns null for an unknown object name, so this stops the test before the
        // pointers are used.
        QVERIFY(transcript && input && send);
        QCOMPARE(transcript->rows().rowCount(), 1); // the empty hint
        QVERIFY(!send->isEnabled());
        // Blank text keeps the button off, in line with the chat, which ignores such a message.
        input->setText(u"   "_qs);
        QVERIFY(!send->isEnabled());
        input->setText(u"which one? "_qs);
        QVERIFY(send->isEnabled());
        QTest::keyClick(input, Qt::Key_Return);
        // Clearing and locking happen within the key press, before the answer arrives, so plain
        // checks suffice here; the QTRY checks below run the event loop while they wait.
        QVERIFY(input->text().isEmpty());
        QVERIFY(!input->isEnabled()); // thinking
        QCOMPARE(page.mascot().mood(), MascotMood::idea);
        // The question and the answer; the hint row is gone.
        QTRY_COMPARE(transcript->rows().rowCount(), 2);
        QTRY_VERIFY(input->isEnabled());
        QCOMPARE(page.mascot().mood(), MascotMood::waving);
        // The space typed at the end has been trimmed on the way into the chat.
        QCOMPARE(chat.messages().front().text, u"which one?"_qs);
        // The role hands back the complete ListRow, so the chips can be read from the model
        // without touching the painted view.
        const ListRow answerRow = transcript->rows().index(1).data(RowListModel::RowRole).value<ListRow>();
        QCOMPARE(RowAction::captions(answerRow.actions), (QStringList{u"ledger 60"_qs, u"🔬 ledger"_qs}));
    }
};

TAVRIN_TEST(ChatPageTest)
#include "ChatPageTest.moc"
