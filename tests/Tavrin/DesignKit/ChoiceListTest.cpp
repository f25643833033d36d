/*
 * Drives a ChoiceList with key presses and clicks inside a shown dialog and checks which line key
 * its chosen signal reports. ChoiceSheet builds the dialog afresh for each test that needs it, so
 * no current line carries over. Such a test waits until the window is exposed before it sends
 * input, then reads the outcome from signal spies or from the list's current index. The last test
 * needs no widget and runs lineWithKey over a plain vector.
 */
#include "Tavrin/DesignKit/ChoiceList.h"
#include "tests/support/ClickRow.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin;

namespace {

// A list of choices below a heading, in a sheet whose default button Return would press.
struct ChoiceSheet {
    QDialog sheet;
    // List and button start without a parent; the layout's addWidget hands them to the sheet,
    // which deletes them with itself.
    ChoiceList* list = new ChoiceList;
    QPushButton* save = new QPushButton(u"Save"_qs);

    ChoiceSheet()
    {
        auto* column = new QVBoxLayout(&sheet);
        column->addWidget(list);
        column->addWidget(save);
        // A dialog's default button takes a Return that the focused child leaves unhandled, so a
        // key the list let through would show as a click on save.
        save->setDefault(true);
        list->rows().setRows({ListRow::section(u"all"_qs, u"All"_qs), ChoiceList::choice(u"a"_qs, u"Alpha"_qs),
                              ChoiceList::choice(u"b"_qs, u"Beta"_qs), ChoiceList::choice(u"c"_qs, u"Gamma"_qs)});
        sheet.resize(300, 300);
        sheet.show();
    }
};

struct Line {
    QString key;
    int value = 0;
};

} // namespace

class ChoiceListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The keys that choose the current line; the sheet around the list does not also take them.
    void aKeyOnTheCurrentLineChoosesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aKeyOnTheCurrentLineChoosesIt()
    {
        QFETCH(int, key);
        ChoiceSheet sheet;
        QVERIFY(QTest::qWaitForWindowExposed(&sheet.sheet));
        QSignalSpy chosen(sheet.list, &ChoiceList::chosen);
        QSignalSpy saved(sheet.save, &QPushButton::clicked);
        sheet.list->setFocus();
        sheet.list->setCurrentIndex(sheet.list->rows().indexOfKey(u"a"_qs));
        // The current line starts at a, so Down makes b current; that is why the key sent next
        // must report b.
        QTest::keyClick(sheet.list, Qt::Key_Down); // moving chooses nothing
        QCOMPARE(chosen.size(), 0);
        // Enter carries the keypad modifier, as it does when pressed on a numeric keypad; Return
        // and Space come without one.
        QTest::keyClick(sheet.list, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().front().toString(), u"b"_qs);
        QCOMPARE(saved.size(), 0);
        QVERIFY(sheet.sheet.isVisible());
    }

    // A click chooses a line; a heading is no choice.
    void aClickChoosesALineButNotAHeading()
    {
        ChoiceSheet sheet;
        QVERIFY(QTest::qWaitForWindowExposed(&sheet.sheet));
        QSignalSpy chosen(sheet.list, &ChoiceList::chosen);
        QVERIFY(test::clickRow(*sheet.list, u"section:all"_qs));
        QCOMPARE(chosen.size(), 0);
        // The same spy goes on counting, so a total of 1 after this click also shows that the
        // heading added nothing.
        QVERIFY(test::clickRow(*sheet.list, u"c"_qs));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().front().toString(), u"c"_qs);
    }

    // An update keeps the current line where it stays, and a choice reports the line as it is now.
    void anUpdateKeepsTheCurrentLine()
    {
        ChoiceSheet sheet;
        QVERIFY(QTest::qWaitForWindowExposed(&sheet.sheet));
        sheet.list->setFocus();
        sheet.list->setCurrentIndex(sheet.list->rows().indexOfKey(u"c"_qs));
        QTest::keyClick(sheet.list, Qt::Key_Up);
        QCOMPARE(sheet.list->selectedRoute(), std::optional(u"b"_qs));
        // The lines a and c go and z comes in, while b stays; the current index and selectedRoute
        // must both still name b afterwards.
        sheet.list->rows().setRows({ListRow::section(u"all"_qs, u"All"_qs), ChoiceList::choice(u"z"_qs, u"Zero"_qs),
                                    ChoiceList::choice(u"b"_qs, u"Beta"_qs)});
        QCOMPARE(sheet.list->currentIndex().data(RowListModel::KeyRole).toString(), u"b"_qs);
        QCOMPARE(sheet.list->selectedRoute(), std::optional(u"b"_qs));
        QSignalSpy chosen(sheet.list, &ChoiceList::chosen);
        QTest::keyClick(sheet.list, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().front().toString(), u"b"_qs);
    }

    void lineWithKeyFindsTheFedLine()
    {
        const std::vector<Line> lines{{u"a"_qs, 1}, {u"b"_qs, 2}};
        // The result is a pointer to the matching line, or null for an unknown key, so it has to
        // be checked before it is read through.
        QCOMPARE(lineWithKey(lines, u"b"_qs)->value, 2);
        QCOMPARE(lineWithKey(lines, u"x"_qs), nullptr);
    }
};

TAVRIN_TEST(ChoiceListTest)
#include "ChoiceListTest.moc"
