/*
 * Checks which IMAP commands ImapGuard::check lets through in which mode, and how ImapGuard turns
 * commands and UIDs into protocol text. Small builders assemble an ImapCommand from atoms,
 * strings, fetch items and lists. The helpers verdict and blockedBy turn a thrown ImapError into a
 * string, so an empty string means the call went through and other text is the refusal payload.
 * The data tables pair commands with those strings, and the slot of the same name compares them.
 * No network or server takes part.
 */
#include "MailKit/ImapGuard.h"
#include "MailKit/ImapError.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

// Lets the data tables hold an ImapCommand as a typed column, which QFETCH then reads back by that
// type.
Q_DECLARE_METATYPE(ImapCommand)

namespace {

// These names serve both as arguments in the commands and as the default folders handed to check
// by verdict, so a row naming kTrash matches the trash folder the guard knows.
const QString kAll = QStringLiteral("[Gmail]/All Mail");
const QString kTrash = QStringLiteral("[Gmail]/Trash");
const QString kDrafts = QStringLiteral("[Gmail]/Drafts");

// The name is the key that ties a mode to the allowedIn lists of the table, so its spelling must
// match there exactly.
struct NamedMode {
    const char* name;
    ImapMode mode;
};

const QList<NamedMode>& everyMode()
{
    // Built on the first call and then shared, so returning a reference is fine. A mode left out
    // of this list is not tried against the command table.
    static const QList<NamedMode> modes = {
        {"einsortieren", ImapMode::sort(SortierModus::Einsortieren)},
        {"zurueck", ImapMode::sort(SortierModus::Zurueck)},
        {"erledigt", ImapMode::aktionen(AktionsModus::Erledigt)},
        {"erledigtZurueck", ImapMode::aktionen(AktionsModus::ErledigtZurueck)},
        {"papierkorb", ImapMode::aktionen(AktionsModus::Papierkorb)},
        {"papierkorbZurueck", ImapMode::aktionen(AktionsModus::PapierkorbZurueck)},
        {"nurLesen", ImapMode::nurLesen()},
        {"entwurf", ImapMode::entwurf()},
    };
    return modes;
}

// The malformed values of encodeRefusesBadValues_data are built through this helper outside any
// try block, so building them must succeed and the refusal has to come from encode.
ImapArg atom(const char* text)
{
    return ImapArg::atom(QString::fromUtf8(text));
}

// The kind of argument matters, not just its characters: eineUid accepts 7 as an atom but not as
// text, and encode writes text quoted or as a literal.
ImapArg text(const QString& value)
{
    return ImapArg::string(value);
}

ImapArg atoms(std::initializer_list<const char*> texts)
{
    // An empty initializer list is allowed and gives an empty IMAP list, which the rows with no
    // labels rely on.
    std::vector<ImapArg> list;
    for (const char* t : texts)
        list.push_back(atom(t));
    return ImapArg::makeList(list);
}

// Differs from atoms in the kind of its elements: a fetch item may contain spaces, as in
// BODY.PEEK[HEADER.FIELDS (A B)], while an atom with a space is refused by encode.
ImapArg items(std::initializer_list<const char*> texts)
{
    std::vector<ImapArg> list;
    for (const char* t : texts)
        list.push_back(ImapArg::fetchItem(QString::fromUtf8(t)));
    return ImapArg::makeList(list);
}

ImapCommand command(const char* verb, std::vector<ImapArg> args = {})
{
    // The verb is passed on as written, so rows can test lower-case spellings.
    return {QString::fromUtf8(verb), std::move(args)};
}

// Refused with `payload`, or allowed (empty payload).
QString verdict(const ImapCommand& cmd, const ImapMode& mode, const std::optional<QString>& drafts = kDrafts,
                const std::optional<QString>& all = kAll, const std::optional<QString>& trash = kTrash)
{
    // An optional without a value stands for a folder whose name is not known;
    // unknownFoldersRefuse passes it in place of the defaults.
    try {
        ImapGuard::check(cmd, mode, drafts, all, trash);
        return {};
    } catch (const ImapError& error) {
        // An error of another kind becomes text that equals no expected payload, so the row fails
        // and its message shows what was thrown instead of counting as a refusal.
        if (error.kind() != ImapError::Kind::Blocked)
            return QStringLiteral("not blocked but ") + QString::fromUtf8(error.what());
        return error.detail();
    }
}

// The counterpart of verdict for calls other than check. Only ImapError is caught; another
// exception type would pass through to the test framework.
QString blockedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ImapError& error) {
        return error.kind() == ImapError::Kind::Blocked ? error.detail() : QStringLiteral("other error");
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name without that ending.
class ImapGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every command of the table against every mode: allowed exactly in the modes listed,
    // refused everywhere else with the payload given.
    void everyModeAndCommand_data()
    {
        // Column order must follow the order of the << values in row, and the names and types must
        // match the QFETCH calls in everyModeAndCommand.
        QTest::addColumn<ImapCommand>("cmd");
        QTest::addColumn<QStringList>("allowedIn");
        QTest::addColumn<QString>("refusal");
        const QStringList all = {"einsortieren", "zurueck",           "erledigt", "erledigtZurueck",
                                 "papierkorb",   "papierkorbZurueck", "nurLesen", "entwurf"};
        const QStringList none;
        // Takes the refusal as a plain C string and converts it, because the column type is
        // QString and a streamed value must have exactly that type.
        const auto row = [](const char* name, ImapCommand cmd, QStringList allowed, const char* refusal) {
            QTest::newRow(name) << cmd << allowed << QString::fromUtf8(refusal);
        };
        // The read set is open in every mode.
        row("CAPABILITY", command("CAPABILITY"), all, "");
        row("LOGIN", command("LOGIN", {text("u"), text("p")}), all, "");
        row("LIST", command("LIST", {text(""), text("*")}), all, "");
        row("STATUS", command("STATUS", {text("INBOX"), atoms({"MESSAGES", "UNSEEN"})}), all, "");
        // EXAMINE opens a folder read-only, so it is open in all modes, while SELECT of the same
        // folder is limited further down.
        row("EXAMINE", command("EXAMINE", {text(kAll)}), all, "");
        row("UID SEARCH", command("UID SEARCH", {atom("X-GM-RAW"), text("in:inbox")}), all, "");
        row("NOOP", command("NOOP"), all, "");
        row("LOGOUT", command("LOGOUT"), all, "");
        // The verb is matched without regard to case here, although encode later sends it
        // unchanged.
        row("uid fetch in lower case", command("uid fetch", {atom("1"), items({"UID", "FLAGS"})}), all, "");
        // A partial range after the brackets, offset 0 and a length, still counts as a peek.
        row("FETCH peek whole cut",
            command("UID FETCH", {atom("1:5"), items({"BODY.PEEK[]<0.6291456>", "RFC822.SIZE"})}), all, "");
        row("FETCH peek headers", command("UID FETCH", {atom("1"), items({"BODY.PEEK[HEADER.FIELDS (FROM LIST-ID)]"})}),
            all, "");
        // Fetching BODY[] without PEEK sets \Seen on the server. The harmless UID beside it does
        // not help: one bad item refuses the whole command.
        row("FETCH BODY[]", command("UID FETCH", {atom("1"), items({"UID", "BODY[]"})}), none, "FETCH without PEEK");
        // Header names must be in upper case. IMAP itself ignores case here, but the guard accepts
        // just the exact form.
        row("FETCH header names lower case",
            command("UID FETCH", {atom("1"), items({"BODY.PEEK[HEADER.FIELDS (From)]"})}), none, "FETCH without PEEK");
        // With no items there is no bad one to find, so the empty list needs its own refusal.
        row("FETCH empty items", command("UID FETCH", {atom("1"), items({})}), none, "FETCH without PEEK");
        // The text UID passes as a fetch item and fails as an atom, so the guard looks at the
        // argument's kind too.
        row("FETCH item as atom", command("UID FETCH", {atom("1"), atoms({"UID"})}), none, "FETCH without PEEK");
        // In a regular expression, $ also matches before a final line break. This row fails if the
        // item check is ever loosened that way.
        row("FETCH peek with line break", command("UID FETCH", {atom("1"), items({"BODY.PEEK[]\n"})}), none,
            "FETCH without PEEK");
        // Never in any mode.
        row("EXPUNGE", command("EXPUNGE"), none, "EXPUNGE");
        row("UID EXPUNGE", command("UID EXPUNGE", {atom("1")}), none, "UID EXPUNGE");
        row("DELETE", command("DELETE", {text("Automatisch/Werbung")}), none, "DELETE");
        row("COPY", command("COPY", {atom("1"), text(kTrash)}), none, "COPY");
        row("UID COPY", command("UID COPY", {atom("1"), text(kTrash)}), none, "UID COPY");
        row("RENAME", command("RENAME", {text("a"), text("b")}), none, "RENAME");
        // The forms without UID address mails by sequence number, which shifts when mails leave
        // the folder. So even \Seen, allowed through UID STORE in some modes, is refused here.
        row("STORE", command("STORE", {atom("1"), atom("+FLAGS"), atoms({"\\Seen"})}), none, "STORE");
        row("FETCH", command("FETCH", {atom("1"), items({"UID"})}), none, "FETCH");
        row("MOVE", command("MOVE", {atom("1"), text(kTrash)}), none, "MOVE");
        row("SUBSCRIBE", command("SUBSCRIBE", {text(kAll)}), none, "SUBSCRIBE");
        // \Deleted marks a mail for removal by a later expunge, so no mode may set it.
        row("deleted flag", command("UID STORE", {atom("1"), atom("+FLAGS"), atoms({"\\Deleted"})}), none, "UID STORE");
        // Folders.
        row("SELECT All Mail", command("SELECT", {text(kAll)}),
            {"einsortieren", "zurueck", "erledigt", "erledigtZurueck", "papierkorb", "papierkorbZurueck"}, "SELECT");
        // Only bringing mails back from the trash needs to open it for writing; moving a mail
        // there starts from another folder.
        row("SELECT Trash", command("SELECT", {text(kTrash)}), {"papierkorbZurueck"}, "SELECT");
        row("SELECT INBOX", command("SELECT", {text("INBOX")}), none, "SELECT");
        // A new label must start with "Automatisch/" in exactly this case; the next two rows drop
        // the prefix or change its first letter.
        row("CREATE sorting label", command("CREATE", {atom("Automatisch/Werbung")}), {"einsortieren"}, "CREATE");
        row("CREATE own label", command("CREATE", {atom("Werbung")}), none, "CREATE");
        row("CREATE lower-case prefix", command("CREATE", {atom("automatisch/Werbung")}), none, "CREATE");
        // Sorting stores.
        row("sort seen", command("UID STORE", {atom("17,18"), atom("+FLAGS"), atoms({"\\Seen"})}), {"einsortieren"},
            "UID STORE");
        // Sorting accepts several UIDs at once. papierkorbZurueck also adds user labels, but for
        // one mail only, so the set 17,18 keeps it out of this list.
        row("sort label", command("UID STORE", {atom("17,18"), atom("+X-GM-LABELS"), atoms({"Automatisch/Werbung"})}),
            {"einsortieren"}, "UID STORE");
        row("sort out of inbox", command("UID STORE", {atom("17,18"), atom("-X-GM-LABELS"), atoms({"\\Inbox"})}),
            {"einsortieren"}, "UID STORE");
        // Sorting refuses because "Privat" lacks the prefix. papierkorbZurueck accepts, since
        // there is one UID and neither label is a system label.
        row("sort label and own label",
            command("UID STORE", {atom("17"), atom("+X-GM-LABELS"), atoms({"Automatisch/Werbung", "Privat"})}),
            {"papierkorbZurueck"}, "UID STORE");
        // A rule of the form "each label is fine" would hold for an empty list, so emptiness has
        // to be refused separately.
        row("sort empty label list", command("UID STORE", {atom("17"), atom("+X-GM-LABELS"), atoms({})}), none,
            "UID STORE");
        // \Seen alone is fine for sorting, but a second flag refuses the command as a whole.
        row("sort two flags", command("UID STORE", {atom("17"), atom("+FLAGS"), atoms({"\\Seen", "\\Flagged"})}), none,
            "UID STORE");
        row("silent flags", command("UID STORE", {atom("17"), atom("+FLAGS.SILENT"), atoms({"\\Seen"})}), none,
            "UID STORE");
        // A range reaches UIDs that nobody listed: 1:100 covers whatever mails lie between. Only
        // UIDs written out one by one are accepted, and the same goes for the star forms below.
        row("sort range", command("UID STORE", {atom("1:100"), atom("+X-GM-LABELS"), atoms({"Automatisch/Werbung"})}),
            none, "UID STORE");
        row("sort star", command("UID STORE", {atom("*"), atom("+FLAGS"), atoms({"\\Seen"})}), none, "UID STORE");
        row("sort open range", command("UID STORE", {atom("5:*"), atom("-X-GM-LABELS"), atoms({"\\Inbox"})}), none,
            "UID STORE");
        // With two UIDs only zurueck may do this; the row "undo done unseen" sends the same store
        // for one mail and erledigtZurueck joins in.
        row("undo unseen", command("UID STORE", {atom("17,18"), atom("-FLAGS"), atoms({"\\Seen"})}), {"zurueck"},
            "UID STORE");
        row("undo label", command("UID STORE", {atom("17,18"), atom("-X-GM-LABELS"), atoms({"Automatisch/Werbung"})}),
            {"zurueck"}, "UID STORE");
        row("undo into inbox", command("UID STORE", {atom("17,18"), atom("+X-GM-LABELS"), atoms({"\\Inbox"})}),
            {"zurueck"}, "UID STORE");
        // Action stores, one mail each.
        row("done out of inbox", command("UID STORE", {atom("7"), atom("-X-GM-LABELS"), atoms({"\\Inbox"})}),
            {"einsortieren", "erledigt", "papierkorbZurueck"}, "UID STORE");
        row("done seen", command("UID STORE", {atom("7"), atom("+FLAGS"), atoms({"\\Seen"})}),
            {"einsortieren", "erledigt"}, "UID STORE");
        // Done takes the mail out of the inbox and nothing more: the user's own labels stay.
        row("done out of another label", command("UID STORE", {atom("7"), atom("-X-GM-LABELS"), atoms({"Reisen"})}),
            none, "UID STORE");
        // The list must be \Inbox and nothing else; containing it is not enough.
        row("done out of inbox and another label",
            command("UID STORE", {atom("7"), atom("-X-GM-LABELS"), atoms({"\\Inbox", "Reisen"})}), none, "UID STORE");
        row("done out of the starred", command("UID STORE", {atom("7"), atom("-X-GM-LABELS"), atoms({"\\Starred"})}),
            none, "UID STORE");
        row("undo done unseen", command("UID STORE", {atom("7"), atom("-FLAGS"), atoms({"\\Seen"})}),
            {"zurueck", "erledigtZurueck"}, "UID STORE");
        row("undo done into inbox", command("UID STORE", {atom("7"), atom("+X-GM-LABELS"), atoms({"\\Inbox"})}),
            {"zurueck", "erledigtZurueck"}, "UID STORE");
        // Several labels may return in one command as long as the UID is single.
        row("restore user labels", command("UID STORE", {atom("7"), atom("+X-GM-LABELS"), atoms({"Reisen", "Steuer"})}),
            {"papierkorbZurueck"}, "UID STORE");
        // One label with a leading backslash spoils the whole list, even next to an acceptable
        // one.
        row("restore system label",
            command("UID STORE", {atom("7"), atom("+X-GM-LABELS"), atoms({"Reisen", "\\Starred"})}), none, "UID STORE");
        row("restore gmail folder", command("UID STORE", {atom("7"), atom("+X-GM-LABELS"), atoms({"[Gmail]/Spam"})}),
            none, "UID STORE");
        // Moves.
        row("move to trash", command("UID MOVE", {atom("7"), text(kTrash)}), {"papierkorb"}, "UID MOVE");
        row("move two to trash", command("UID MOVE", {atom("7,8"), text(kTrash)}), none, "UID MOVE");
        // The inbox comes back through a move, since adding \Inbox by UID STORE is not open to
        // papierkorbZurueck. The name must be in capitals, as the next row shows.
        row("move to inbox", command("UID MOVE", {atom("7"), text("INBOX")}), {"papierkorbZurueck"}, "UID MOVE");
        row("move to lower-case inbox", command("UID MOVE", {atom("7"), text("inbox")}), none, "UID MOVE");
        row("move to all mail", command("UID MOVE", {atom("7"), text(kAll)}), none, "UID MOVE");
        // Drafts.
        row("append draft", command("APPEND", {text(kDrafts), atoms({"\\Draft", "\\Seen"}), ImapArg::literal("abc")}),
            {"entwurf"}, "APPEND");
        // \Seen may accompany \Draft but cannot replace it.
        row("append without draft flag", command("APPEND", {text(kDrafts), atoms({"\\Seen"}), ImapArg::literal("abc")}),
            none, "APPEND");
        // The message body must be a literal argument; the same characters as text are refused.
        row("append as text", command("APPEND", {text(kDrafts), atoms({"\\Draft"}), text("abc")}), none, "APPEND");
        row("append elsewhere", command("APPEND", {text("INBOX"), atoms({"\\Draft"}), ImapArg::literal("abc")}), none,
            "APPEND");
    }
    void everyModeAndCommand()
    {
        QFETCH(ImapCommand, cmd);
        QFETCH(QStringList, allowedIn);
        QFETCH(QString, refusal);
        for (const auto& [name, mode] : everyMode()) {
            // For "move to trash" this gives an empty string in papierkorb and "UID MOVE" in the
            // other seven modes.
            const QString expected = allowedIn.contains(QString::fromUtf8(name)) ? QString() : refusal;
            // QFAIL leaves the function, so a row reports its first wrong mode only.
            if (verdict(cmd, mode) != expected)
                QFAIL(qPrintable(QStringLiteral("mode %1: got \"%2\", expected \"%3\"")
                                     .arg(QString::fromUtf8(name), verdict(cmd, mode), expected)));
        }
    }

    void unknownFoldersRefuse()
    {
        const auto trashMode = ImapMode::aktionen(AktionsModus::Papierkorb);
        const auto move = command("UID MOVE", {atom("7"), text(kTrash)});
        QCOMPARE(verdict(move, trashMode, kDrafts, kAll, std::nullopt), QStringLiteral("UID MOVE"));
        // The control case: the same move passes once the trash folder is known, so the refusal
        // above comes from the missing name alone.
        QCOMPARE(verdict(move, trashMode, kDrafts, kAll, kTrash), QString());
        const auto select = command("SELECT", {text(kAll)});
        QCOMPARE(verdict(select, ImapMode::sort(SortierModus::Einsortieren), kDrafts, std::nullopt),
                 QStringLiteral("SELECT"));
        const auto append = command("APPEND", {text(kDrafts), atoms({"\\Draft"}), ImapArg::literal("x")});
        QCOMPARE(verdict(append, ImapMode::entwurf(), std::nullopt), QStringLiteral("APPEND"));
        // Here the optional does hold a value, an empty name, which must count as unknown just
        // like no value.
        QCOMPARE(verdict(append, ImapMode::entwurf(), QString()), QStringLiteral("APPEND"));
        // Command and known folder are both empty and therefore equal. A bare comparison would let
        // this append through.
        const auto appendEmpty = command("APPEND", {text(QString()), atoms({"\\Draft"}), ImapArg::literal("x")});
        QCOMPARE(verdict(appendEmpty, ImapMode::entwurf(), QString()), QStringLiteral("APPEND"));
    }

    void encode_data()
    {
        // Each list entry is one piece to send. A literal ends its piece after {length}, because
        // the server must first answer with a continuation before the bytes follow.
        QTest::addColumn<ImapCommand>("cmd");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::newRow("list") << command("LIST", {text(""), text("*")}) << QList<QByteArray>{"B2 LIST \"\" \"*\"\r\n"};
        QTest::newRow("status") << command("STATUS", {text("INBOX"), atoms({"MESSAGES", "UNSEEN"})})
                                << QList<QByteArray>{"B2 STATUS \"INBOX\" (MESSAGES UNSEEN)\r\n"};
        QTest::newRow("fetch") << command(
            "UID FETCH", {atom("17,18,42"), items({"UID", "FLAGS", "BODY.PEEK[HEADER.FIELDS (FROM SUBJECT)]"})})
                               << QList<QByteArray>{
                                      "B2 UID FETCH 17,18,42 (UID FLAGS BODY.PEEK[HEADER.FIELDS (FROM SUBJECT)])\r\n"};
        // Inside quotes, both the quote and the backslash get a backslash in front.
        QTest::newRow("quote and backslash")
            << command("LOGIN", {text("a\"b\\c"), text("")}) << QList<QByteArray>{"B2 LOGIN \"a\\\"b\\\\c\" \"\"\r\n"};
        // The length counts UTF-8 bytes, not characters: five letters, two of them two bytes long,
        // give 7. The remaining arguments follow in the same piece as the literal. The expected
        // text is split before "e" because \x9f would otherwise swallow it as another hex digit.
        QTest::newRow("non-ascii text as literal") << command("LOGIN", {text(QString::fromUtf8("Grüße")), text("p")})
                                                   << QList<QByteArray>{"B2 LOGIN {7}\r\n",
                                                                        "Gr\xc3\xbc\xc3\x9f"
                                                                        "e \"p\"\r\n"};
        // A control character also forces a literal, even though the text is plain ASCII; {3}
        // counts a, tab and b.
        QTest::newRow("tab as literal") << command("UID SEARCH", {atom("X-GM-RAW"), text("a\tb")})
                                        << QList<QByteArray>{"B2 UID SEARCH X-GM-RAW {3}\r\n", "a\tb\r\n"};
        QTest::newRow("append") << command("APPEND",
                                           {text(kDrafts), atoms({"\\Draft", "\\Seen"}), ImapArg::literal("Hello")})
                                << QList<QByteArray>{"B2 APPEND \"[Gmail]/Drafts\" (\\Draft \\Seen) {5}\r\n",
                                                     "Hello\r\n"};
        QTest::newRow("verb unchanged") << command("uid fetch", {atom("1"), items({"UID"})})
                                        << QList<QByteArray>{"B2 uid fetch 1 (UID)\r\n"};
        // encode judges values, not verbs, so a made-up X goes through.
        QTest::newRow("empty list") << command("X", {ImapArg::makeList({})}) << QList<QByteArray>{"B2 X ()\r\n"};
    }
    void encode()
    {
        QFETCH(ImapCommand, cmd);
        QFETCH(QList<QByteArray>, chunks);
        QCOMPARE(ImapGuard::encode(cmd, QStringLiteral("B2")), chunks);
    }

    void encodeRefusesBadValues_data()
    {
        QTest::addColumn<ImapArg>("arg");
        QTest::addColumn<bool>("refused");
        // An empty atom would vanish from the line and shift the arguments after it.
        QTest::newRow("empty atom") << atom("") << true;
        QTest::newRow("atom with space") << atom("a b") << true;
        QTest::newRow("atom with paren") << atom("a(") << true;
        QTest::newRow("atom with quote") << atom("a\"") << true;
        // A line break would end the command early and turn the rest into a new one.
        QTest::newRow("atom ending in LF") << atom("Seen\n") << true;
        // Unquoted, {5} would read as the announcement of a literal.
        QTest::newRow("atom with brace") << atom("{5}") << true;
        // The backslash must stay legal in atoms because system flags begin with it.
        QTest::newRow("seen flag") << atom("\\Seen") << false;
        QTest::newRow("item with CR") << ImapArg::fetchItem(QStringLiteral("UID\r")) << true;
        QTest::newRow("item with space") << ImapArg::fetchItem(QStringLiteral("BODY.PEEK[HEADER.FIELDS (A B)]"))
                                         << false;
        // The check goes into lists: "ok" is fine, but "x y" one level down still refuses the
        // command.
        QTest::newRow("atom nested in list") << ImapArg::makeList({atom("ok"), atom("x y")}) << true;
    }
    void encodeRefusesBadValues()
    {
        QFETCH(ImapArg, arg);
        QFETCH(bool, refused);
        const QString payload = blockedBy([&] { ImapGuard::encode(command("X", {arg}), QStringLiteral("B1")); });
        QCOMPARE(payload, refused ? QStringLiteral("value") : QString());
    }

    void uidSet()
    {
        // Order and duplicates are kept as given; nothing is sorted or merged.
        QCOMPARE(ImapGuard::uidSet({3, 1, 2}), atom("3,1,2"));
        QCOMPARE(ImapGuard::uidSet({5, 5}), atom("5,5"));
        QCOMPARE(blockedBy([] { ImapGuard::uidSet({}); }), QStringLiteral("uid set"));
        // One negative UID refuses the whole set, including the valid 4.
        QCOMPARE(blockedBy([] { ImapGuard::uidSet({4, -1}); }), QStringLiteral("uid set"));
    }

    void eineUid_data()
    {
        QTest::addColumn<ImapArg>("arg");
        QTest::addColumn<bool>("single");
        QTest::newRow("seven") << atom("7") << true;
        // The largest signed 64-bit number still counts; one more, in the next row, overflows and
        // gives false.
        QTest::newRow("largest") << atom("9223372036854775807") << true;
        QTest::newRow("too large") << atom("9223372036854775808") << false;
        // Number parsing that tolerates a sign would read this as 7, so the plus needs to be ruled
        // out.
        QTest::newRow("signed") << atom("+7") << false;
        QTest::newRow("set") << atom("7,8") << false;
        QTest::newRow("range") << atom("7:8") << false;
        // Bad input yields false here and no exception, unlike uidSet with an empty list.
        QTest::newRow("empty") << atom("") << false;
        QTest::newRow("as text") << text(QStringLiteral("7")) << false;
    }
    void eineUid()
    {
        QFETCH(ImapArg, arg);
        QFETCH(bool, single);
        QCOMPARE(ImapGuard::eineUid(arg), single);
    }
};

// Because the Q_OBJECT class lives in a .cpp file, the moc output has to be included after it, as
// done below.
TAVRIN_TEST(ImapGuardTest)
#include "ImapGuardTest.moc"
