#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/Store/MainList.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The sidebar draws each list of the catalogue with its symbol: the icon table knows every one.
class ListIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyListOfTheCatalogueHasItsIcon()
    {
        QStringList missing;
        for (const MainList list : mainLists::all()) {
            if (!Icons::ligature(mainLists::icon(list)))
                missing << mainLists::icon(list);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }
};

TAVRIN_TEST(ListIconsTest)

#include "ListIconsTest.moc"
