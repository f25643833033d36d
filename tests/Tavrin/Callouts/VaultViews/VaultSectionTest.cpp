/*
 * Checks the widget that lists the vault notes linking to a project's note. It is built on a
 * VaultSync and redraws itself when a refresh changes the index, so the tests change files, await
 * refreshVault and then look at the widget. Clicks go to a fake desktop opener that records the
 * links instead of opening them.
 */
#include "Tavrin/Callouts/Views/VaultSection.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// Decodes the query value, so that paths with spaces can be compared as plain text.
QString queryFile(const QUrl& url)
{
    return QUrlQuery(url).queryItemValue(u"file"_qs, QUrl::FullyDecoded);
}

// Joins each row's labels into one string, such as "Idee | Knoten einfärben", so one comparison
// covers texts, row order and row count.
QStringList rowTexts(const VaultSection& section)
{
    QStringList texts;
    for (const HoverButton* row : section.rows()) {
        QStringList parts;
        for (const KitLabel* label : row->content()->findChildren<KitLabel*>())
            parts << label->text();
        texts << parts.join(u" | "_qs);
    }
    return texts;
}

} // namespace

class VaultSectionTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsAndOpensTheLinkingNotes()
    {
        StoreFixture fixture;
        QTemporaryDir vault;
        const QString root = vault.path() + u"/Merkwarte"_qs;
        test::writeFile(root + u"/10 Projekte/App.md"_qs, "---\nart: Projekt\n---\nPfad: /w/app\n");
        test::writeFile(root + u"/00 Eingang/Idee - Knoten einfärben.md"_qs, "---\nart: Idee\n---\n[[App]]\n");
        test::writeFile(root + u"/30 Ressourcen/Reading.md"_qs, "[[App]]\n");
        WibbeltConfig config;
        config.vaultPath = root;
        fixture.store().setConfig(config);
        VaultSync sync(fixture.store());
        test::FakeDesktopOpener desktop;
        // The trailing slash is deliberate: the path must still match the note's "Pfad: /w/app".
        // The section is built before the first refresh to show that it fills itself later.
        VaultSection section(sync, u"/w/app/"_qs, true, desktop);
        QVERIFY(section.isHidden()); // no index yet: nothing at all
        fixture.await(sync.refreshVault());
        QVERIFY(!section.isHidden());
        QCOMPARE(section.countLine().text(), u"2 notes link here"_qs);
        // The type's prefix in the file name moves into the first label, while a note without a
        // type is shown as "Note".
        QCOMPARE(rowTexts(section), (QStringList{u"Idee | Knoten einfärben"_qs, u"Note | Reading"_qs}));
        QCOMPARE(section.rows().first()->toolTip(), u"00 Eingang/Idee - Knoten einfärben.md"_qs);
        QVERIFY(section.moreLine().isHidden());

        section.openButton().click();
        section.rows().last()->click();
        QList<QUrl> opened; // the notes app's links, handed to the desktop as such
        for (const QString& line : desktop.asked()) {
            QVERIFY2(line.startsWith(u"link "), qPrintable(line));
            // Skips the five characters of "link " to leave the bare URL.
            opened << QUrl(line.mid(5));
        }
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].scheme(), u"obsidian"_qs);
        // The link names the note by its path inside the vault, without the ".md" ending. The
        // order follows the clicks above.
        QCOMPARE(queryFile(opened[0]), u"10 Projekte/App"_qs);
        QCOMPARE(queryFile(opened[1]), u"30 Ressourcen/Reading"_qs);

        // A note less: the same rows, new texts.
        HoverButton* first = section.rows().first();
        QVERIFY(QFile::remove(root + u"/00 Eingang/Idee - Knoten einfärben.md"_qs));
        fixture.await(sync.refreshVault());
        QCOMPARE(rowTexts(section), QStringList{u"Note | Reading"_qs});
        // The same widget must be reused with new texts, not replaced; the pointer was taken
        // before the refresh for this comparison.
        QCOMPARE(section.rows().first(), first);
        QCOMPARE(section.countLine().text(), u"1 note links here"_qs);

        // The note gone: the section shows nothing.
        QVERIFY(QFile::remove(root + u"/10 Projekte/App.md"_qs));
        // Reading.md still contains [[App]], but without the project's own note there is nothing
        // to link to.
        fixture.await(sync.refreshVault());
        QVERIFY(section.isHidden());
    }

    void anUntitledSectionHasNoHeading()
    {
        StoreFixture fixture;
        VaultSync sync(fixture.store());
        test::FakeDesktopOpener desktop;
        const VaultSection titled(sync, u"/w/app"_qs, true, desktop);
        const VaultSection plain(sync, u"/w/app"_qs, false, desktop);
        // findChildren also returns hidden widgets, so the heading is found although no index was
        // read and the sections stay hidden.
        const auto headings = [](const VaultSection& section) {
            QStringList texts;
            for (const KitLabel* label : section.findChildren<KitLabel*>())
                if (label->text() == u"In the Vault")
                    texts << label->text();
            return texts.size();
        };
        QCOMPARE(headings(titled), 1);
        QCOMPARE(headings(plain), 0);
    }
};

TAVRIN_TEST(VaultSectionTest)
#include "VaultSectionTest.moc"
