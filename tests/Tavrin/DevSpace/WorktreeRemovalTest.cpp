/*
 * Runs worktree removals against real git repositories in temporary folders and checks what is
 * left in the worktree, the Trash and the branch. An AgentCopy supplies a worktree with an offer
 * for it; removeWorktree takes that offer and answers the bytes freed, where 0 means the copy was
 * kept. ToolFolder lets a chosen git command fail, to show that a missing answer keeps the copy.
 * The tests share the Trash below test::homeDir(), so it is emptied before each of them.
 */
#include "Tavrin/DevSpace/WorktreeRemoval.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/DevSpace/Worktrees.h"
#include "common/TrashInfo.h"
#include "tests/Tavrin/DevSpace/AgentCopy.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// The paths below the Trash's files folder, relative to it.
QStringList trashed()
{
    // A Trash that does not exist yet gives an empty list, as the walk then finds nothing.
    const QString files = TrashFolder::forHome(test::homeDir()).root() + u"/files"_qs;
    QStringList found;
    // Without QDir::Hidden the walk would pass over names with a leading dot, such as .env, which
    // most tests here look for. Folders are not listed themselves, only the files in them.
    QDirIterator walk(files, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(walk.next().mid(files.size() + 1));
    return found;
}

} // namespace

// Removing a worktree with real git: local files to the Trash and back, the record file saved,
// and nothing removed that git cannot vouch for.
class WorktreeRemovalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. Several tests compare the Trash's
    // whole content, so entries left by an earlier one would break them.
    void init()
    {
        m_tools = std::make_unique<test::ToolFolder>();
        QDir(TrashFolder::forHome(test::homeDir()).root()).removeRecursively();
    }
    // Runs after a failed test as well, so a git command told to fail in one test does not fail in
    // the next.
    void cleanup() { m_tools.reset(); }

    void removesAndTrashesLocalFiles()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.env"_qs, QByteArray(8192, 'k'));
        // node_modules is ignored by git like .env, but can be made again: it goes with the
        // worktree and must not turn up in the Trash.
        test::writeFile(copy.worktree + u"/node_modules/a.js"_qs, "x");
        const qint64 freed = WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir());
        // Above 0 tells a removal from a refusal.
        QVERIFY2(freed > 0 && freed < 1'000'000, qPrintable(QString::number(freed)));
        QVERIFY(!QFileInfo::exists(copy.worktree));
        QCOMPARE(trashed(), QStringList{u"Local files of app-fix/.env"_qs});
        // The folder being gone is not enough: git's own list must have dropped the worktree too.
        QVERIFY(!copy.repo->git({u"worktree"_qs, u"list"_qs}).contains(copy.worktree.toUtf8()));
    }

    void refusedRemovalPutsFilesBack()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.env"_qs, "KEY=1\n");
        // git refuses to remove a locked worktree, so the local file has to be in its old place
        // with its old content when the removal gives up.
        copy.repo->git({u"worktree"_qs, u"lock"_qs, copy.worktree});
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        QVERIFY(QFileInfo::exists(copy.worktree));
        QCOMPARE(test::readFile(copy.worktree + u"/.env"_qs), QByteArray("KEY=1\n"));
        // Nothing of it is left in the Trash, not even the entry's info file.
        QVERIFY(trashed().isEmpty());
        QVERIFY(QDir(TrashFolder::forHome(test::homeDir()).infoFolder())
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // The local files' Trash entry says they came from the worktree: putting it back, here or in
    // the file manager, brings them to the worktree's own place, not to a folder of the program's.
    void theLocalFilesGoBackToTheWorktree()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.env"_qs, "KEY=1\n");
        test::writeFile(copy.worktree + u"/config/local.json"_qs, "{}");
        // Without this the file would be untracked, which counts as unsaved work, and the worktree
        // would stay, as in unsavedWorkStays.
        copy.ignore(u"config/local.json"_qs);
        QVERIFY(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()) > 0);
        // The worktree's place must be free, as the entry is put back to exactly that path.
        QVERIFY(!QFileInfo::exists(copy.worktree));
        const TrashFolder trash = TrashFolder::forHome(test::homeDir());
        const QString entry = trash.filesFolder() + u"/Local files of app-fix"_qs;
        // The info file carries the worktree's path, though the files were gathered in a staging
        // folder on their way. entryFor finds the entry by that same path.
        QCOMPARE(TrashInfo::originalPath(test::readFile(TrashInfo::infoFileOf(entry))), copy.worktree);
        QCOMPARE(trash.entryFor(copy.worktree), std::optional(entry));

        // The entry is one folder holding the files at their paths relative to the worktree, so a
        // single put back brings both .env and config/local.json to their places.
        const Result<QString> back = trash.putBack(entry);

        QVERIFY2(back, qPrintable(back.error()));
        QCOMPARE(back.value(), copy.worktree);
        QCOMPARE(test::readFile(copy.worktree + u"/.env"_qs), QByteArray("KEY=1\n"));
        QCOMPARE(test::readFile(copy.worktree + u"/config/local.json"_qs), QByteArray("{}"));
        // The staging parent may be gone or may remain as an empty folder; only something left
        // inside it fails.
        QVERIFY(!QFileInfo::exists(WorktreeRemoval::stagingParent())
                || QDir(WorktreeRemoval::stagingParent()).isEmpty());
    }

    // The 300'000 bytes that went to the Trash exceed the offer's 100, so nothing is left to count
    // as freed. The answer is still 1, since 0 would tell the caller that the copy was kept.
    void smallOfferAnswersOneByte()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.env"_qs, QByteArray(300'000, 'k'));
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(100), test::homeDir()), qint64(1));
    }

    void statusGitCannotGiveKeepsTheCopy()
    {
        test::AgentCopy copy;
        const std::optional<QString> gitDir = Worktrees::gitDir(copy.worktree);
        QVERIFY(gitDir);
        // A broken index makes git's status fail for real. The file lies in the worktree's own git
        // folder, not in the worktree, so it has to be asked for.
        test::writeFile(*gitDir + u"/index"_qs, "not an index");
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        // The committed record file shows that the checkout kept its content, not merely its
        // folder.
        QVERIFY(QFileInfo::exists(copy.worktree + u"/.wibbelt"_qs));
        DiskOffer withoutRepo = copy.offer();
        // The repository is optional in an offer; one without it is answered with 0.
        withoutRepo.repo.reset();
        QCOMPARE(WorktreeRemoval::removeWorktree(withoutRepo, test::homeDir()), qint64(0));
    }

    void failedStatusIsNoCleanCopy()
    {
        test::AgentCopy copy;
        // The index is intact here; only the command itself fails. Its output is then empty, just
        // as for a clean copy, so the removal has to go by the failure and not by the empty text.
        m_tools->failFor(u"git"_qs, u"status --porcelain -z"_qs);
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        QVERIFY(QFileInfo::exists(copy.worktree + u"/.wibbelt"_qs));
    }

    void unlistedIgnoredFilesKeepTheCopy()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.env"_qs, "KEY=1\n");
        // Only the listing of ignored files fails. Going on without it would delete .env together
        // with the worktree, with no copy in the Trash.
        m_tools->failFor(u"git"_qs, u"status --porcelain -z --ignored --untracked-files=normal"_qs);
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        QCOMPARE(test::readFile(copy.worktree + u"/.env"_qs), QByteArray("KEY=1\n"));
    }

    // git quotes these names in its line output; the removal must still find each file.
    void localFilesOfAnyNameGoToTheTrash_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each name, so a failure tells which name was lost.
        for (const QString& name : test::awkwardNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void localFilesOfAnyNameGoToTheTrash()
    {
        QFETCH(QString, name);
        test::AgentCopy copy;
        // Makes every awkward name an ignored file; untracked ones would count as unsaved work and
        // keep the copy.
        copy.ignore(u"*.env"_qs);
        test::writeFile(copy.worktree + u'/' + name, "KEY=1\n");
        QVERIFY(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()) > 0);
        QVERIFY(!QFileInfo::exists(copy.worktree));
        // The name must arrive unchanged below the entry, with nothing beside it.
        QCOMPARE(trashed(), QStringList{u"Local files of app-fix/"_qs + name});
        const QString inTrash = TrashFolder::forHome(test::homeDir()).filesFolder() + u"/Local files of app-fix/"_qs;
        QCOMPARE(test::readFile(inTrash + name), QByteArray("KEY=1\n"));
    }

    // A name that is not UTF-8 cannot be named again to move it: the copy stays whole.
    void aNameThatCannotBeReadKeepsTheCopy()
    {
        test::AgentCopy copy;
        copy.ignore(u"*.env"_qs);
        // The bytes 0xff and 0xfe occur in no UTF-8 text, so the path is kept as raw bytes; a
        // QString could not carry it to the file system and back.
        const QByteArray raw = QFile::encodeName(copy.worktree) + "/\xff\xfe.env";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        // Must exist before the removal runs, to catch the message it logs.
        const test::CapturedMessages messages;
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        // Asked with the raw bytes again, as QFileInfo takes a QString and could not name this
        // file.
        QVERIFY(::access(raw.constData(), F_OK) == 0);
        QVERIFY(QFileInfo::exists(copy.worktree + u"/.wibbelt"_qs));
        QVERIFY(messages.atInfoOrAbove(u"whose name cannot be read"_qs));
        QVERIFY(trashed().isEmpty());
    }

    // The record file is saved only when it is the one change: beside unsaved work nothing is
    // committed, as the worktree stays anyway.
    void unsavedWorkBesideAChangedRecordCommitsNothing()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/.wibbelt"_qs, "{\"changed\":1}\n");
        test::writeFile(copy.worktree + u"/notes.txt"_qs, "mine\n");
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        // Two commits is the branch's count without the removal's own;
        // recordFileIsCommittedUnlessSigningIsWanted shows the third one that a saved record adds.
        QCOMPARE(copy.commitsOn(u"fix"_qs), 2);
        QVERIFY(QFileInfo::exists(copy.worktree + u"/notes.txt"_qs));
        // The blank before the M says that the record is changed but not staged, so the removal
        // did not get as far as adding it either.
        QCOMPARE(copy.repo->git({u"-C"_qs, copy.worktree, u"status"_qs, u"--porcelain"_qs}),
                 QByteArray(" M .wibbelt\n?? notes.txt\n"));
    }

    // An untracked file that no ignore rule covers is unsaved work: it is neither trashed nor
    // deleted, and the worktree stays.
    void unsavedWorkStays()
    {
        test::AgentCopy copy;
        test::writeFile(copy.worktree + u"/notes.txt"_qs, "mine\n");
        QCOMPARE(WorktreeRemoval::removeWorktree(copy.offer(), test::homeDir()), qint64(0));
        QVERIFY(QFileInfo::exists(copy.worktree + u"/notes.txt"_qs));
    }

    void recordFileIsCommittedUnlessSigningIsWanted()
    {
        test::AgentCopy signing;
        test::writeFile(signing.worktree + u"/.wibbelt"_qs, "{\"changed\":1}\n");
        // Set in the main repository, whose config its linked worktrees share. A commit made for
        // the user would then have to be signed, so the removal makes none and keeps the copy.
        signing.repo->git({u"config"_qs, u"commit.gpgsign"_qs, u"true"_qs});
        const test::CapturedMessages messages;
        QCOMPARE(WorktreeRemoval::removeWorktree(signing.offer(), test::homeDir()), qint64(0));
        QVERIFY(QFileInfo::exists(signing.worktree));
        QCOMPARE(signing.commitsOn(u"fix"_qs), 2);
        QVERIFY(messages.atInfoOrAbove(u"signs its commits"_qs));

        // The same change without the signing setting: the record is committed as the third
        // commit, which leaves the worktree clean enough to remove.
        test::AgentCopy plain;
        test::writeFile(plain.worktree + u"/.wibbelt"_qs, "{\"changed\":1}\n");
        QVERIFY(WorktreeRemoval::removeWorktree(plain.offer(), test::homeDir()) > 0);
        QVERIFY(!QFileInfo::exists(plain.worktree));
        QCOMPARE(plain.commitsOn(u"fix"_qs), 3);
        // The branch outlives its worktree, so the saved record can still be read from it.
        QCOMPARE(plain.repo->git({u"show"_qs, u"fix:.wibbelt"_qs}), QByteArray("{\"changed\":1}\n"));
    }

    // A linked worktree whose own config.worktree names a filter driver for its stale files: git's
    // own check before the removal runs none of it, a clean copy still goes and a changed one stays.
    // A copy holding a submodule, whose changes the copy's status does not see, stays too.
    void theWorktreesOwnFilterRunsNot_data()
    {
        // The three rows are a copy as committed, one with a changed tracked file, and one holding
        // a submodule; only the first may go.
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QByteArray>("words"); // empty: as committed
        QTest::addColumn<bool>("removed");
        QTest::newRow("clean") << false << QByteArray() << true;
        QTest::newRow("changed") << false << QByteArray("words, changed\n") << false;
        QTest::newRow("holding a submodule") << true << QByteArray() << false;
    }
    void theWorktreesOwnFilterRunsNot()
    {
        QFETCH(bool, nested);
        QFETCH(QByteArray, words);
        QFETCH(bool, removed);
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + u"/markers"_qs);
        const QString copy = nested ? repos.withWorktreeNested() : repos.withWorktreeCopy();
        if (!words.isEmpty())
            test::writeFile(copy + u"/words.txt"_qs, words);
        // Filled by hand, as these copies come from HostileRepos and not from an AgentCopy: key is
        // the worktree's path and repo the repository it belongs to.
        DiskOffer offer;
        offer.kind = DiskOffer::Kind::worktree;
        offer.key = copy;
        offer.repo = repos.withWorktree();
        offer.bytes = 1'000'000;
        const qint64 freed = WorktreeRemoval::removeWorktree(offer, test::homeDir());
        // Holds for the kept copies as well: the check that decides to keep a copy must not run a
        // driver either.
        QCOMPARE(repos.ran(), QStringList{});
        QCOMPARE(freed > 0, removed);
        QCOMPARE(QFileInfo::exists(copy), !removed);
        // A kept copy still has its file as the row left it. An empty words column means the
        // committed text, "words" and a line end.
        if (!removed)
            QCOMPARE(test::readFile(copy + u"/words.txt"_qs), words.isEmpty() ? QByteArray("words\n") : words);
    }

    void stagedFilesWithPathEscapesAreSkipped()
    {
        QTemporaryDir worktree;
        QTemporaryDir staging;
        test::writeFile(worktree.path() + u"/keep/a.txt"_qs, "a");
        // Counts the calls and answers each as if the path had been trashed, so no real Trash
        // takes part in this test.
        int trashCalls = 0;
        const auto trash = [&trashCalls](const QString& path, const QString&) -> std::optional<QString> {
            ++trashCalls;
            return path;
        };
        // One path leads out of the worktree and one names no file. Both are skipped without being
        // an error: the result is there, its moved list is empty, and with nothing staged the
        // trash function is not called.
        const std::optional<WorktreeRemoval::TrashedLocal> none = WorktreeRemoval::trashLocalFiles(
            {u"../outside"_qs, u"missing.txt"_qs}, worktree.path(), staging.path(), trash);
        QVERIFY(none);
        QVERIFY(none->moved.isEmpty());
        QCOMPARE(trashCalls, 0);
        // An empty answer from the trash function makes the whole call answer empty. By then the
        // file was in the staging folder, so it has to be moved back, leaving that folder empty.
        const auto refuse = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
        QVERIFY(!WorktreeRemoval::trashLocalFiles({u"keep/a.txt"_qs}, worktree.path(), staging.path(), refuse));
        QCOMPARE(test::readFile(worktree.path() + u"/keep/a.txt"_qs), QByteArray("a"));
        QVERIFY(QDir(staging.path()).isEmpty());
    }
};

TAVRIN_TEST(WorktreeRemovalTest)
#include "WorktreeRemovalTest.moc"
