#include "Tavrin/DesignKit/GrowingTextField.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::GrowingTextField::Enter)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A field on a page shown at a width, so that its text wraps and its height is laid out as on
// a page (a layout applies a new height a moment later). Its font's spacing is fractional
// (15.125 pixels) while the editor lays each line out in whole pixels.
struct ShownField {
    explicit ShownField(int width, GrowingTextField::Enter enter = GrowingTextField::Enter::newLine)
        : field(new GrowingTextField(u"Type here"_qs, enter))
    {
        QFont font(u"DejaVu Sans"_qs);
        font.setPixelSize(13);
        field->setFont(font);
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(field);
        layout->addStretch();
        page.resize(width, 400);
        page.show();
    }
    // The height the layout gave the field once it settled; -1 when it did not.
    int settledHeight()
    {
        return QTest::qWaitFor([this] { return field->height() == field->minimumHeight(); }) ? field->height() : -1;
    }
    QWidget page;
    GrowingTextField* field;
};

} // namespace

// The field is one line tall when empty, grows with its lines up to four, then scrolls.
class GrowingTextFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void growsWithItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("a word") << u"status?"_qs << 1;
        QTest::newRow("two lines") << u"first\nsecond"_qs << 2;
        QTest::newRow("an empty second line") << u"first\n"_qs << 2;
        QTest::newRow("four lines") << u"1\n2\n3\n4"_qs << 4;
        QTest::newRow("six lines stop at four") << u"1\n2\n3\n4\n5\n6"_qs << 4;
    }
    void growsWithItsLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        ShownField shown(400);
        const int oneLine = shown.settledHeight();
        shown.field->setPlainText(text);
        QCOMPARE(shown.field->shownLines(), lines);
        QCOMPARE(shown.settledHeight() > oneLine, lines > 1);
        // Every line it shows fits: only beyond four lines is there anything to scroll.
        QCOMPARE(shown.field->verticalScrollBar()->maximum() > 0, text.count(u'\n') >= 4);
        shown.field->clear();
        QCOMPARE(shown.settledHeight(), oneLine);
    }

    void aLongLineWrapsAtTheFieldsWidth()
    {
        const QString sentence = u"Please rebase on main, run the whole suite and tell me what failed."_qs;
        ShownField shown(2000);
        shown.field->setPlainText(sentence);
        QCOMPARE(shown.field->shownLines(), 1);
        shown.page.resize(shown.field->fontMetrics().horizontalAdvance(sentence) / 2, 400);
        QTRY_VERIFY(shown.field->shownLines() >= 2);
        QTRY_COMPARE(shown.field->verticalScrollBar()->maximum(), 0);
        shown.page.resize(2000, 400); // wide again: one line again
        QTRY_COMPARE(shown.field->shownLines(), 1);
    }

    void enterAndShiftEnter_data()
    {
        QTest::addColumn<GrowingTextField::Enter>("enter");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("submitted");
        QTest::addColumn<QString>("text");
        using Enter = GrowingTextField::Enter;
        const Qt::KeyboardModifiers none;
        QTest::newRow("submits: Enter") << Enter::submits << int(Qt::Key_Return) << none << 1 << u"ab"_qs;
        QTest::newRow("submits: keypad Enter")
            << Enter::submits << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1 << u"ab"_qs;
        QTest::newRow("submits: Shift+Enter breaks the line")
            << Enter::submits << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << u"a\nb"_qs;
        QTest::newRow("new line: Enter") << Enter::newLine << int(Qt::Key_Return) << none << 0 << u"a\nb"_qs;
        QTest::newRow("new line: Shift+Enter")
            << Enter::newLine << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << u"a\nb"_qs;
    }
    void enterAndShiftEnter()
    {
        QFETCH(GrowingTextField::Enter, enter);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, submitted);
        QFETCH(QString, text);
        ShownField shown(400, enter);
        QSignalSpy submits(shown.field, &GrowingTextField::submitted);
        QTest::keyClicks(shown.field, u"a"_qs);
        QTest::keyClick(shown.field, Qt::Key(key), modifiers);
        QTest::keyClicks(shown.field, u"b"_qs);
        QCOMPARE(submits.size(), submitted);
        QCOMPARE(shown.field->text(), text);
        QCOMPARE(shown.field->shownLines(), int(text.count(u'\n')) + 1);
    }
};

TAVRIN_TEST(GrowingTextFieldTest)

#include "GrowingTextFieldTest.moc"
