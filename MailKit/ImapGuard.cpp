/*
 * Decides from a command's verb, its arguments and the session's mode whether it may be sent, and
 * turns a command into the bytes to send. `check` tries the rule of the session's mode first
 * (sorting, action or draft) and then falls back on the read verbs open to every mode; a command
 * that neither takes ends in ImapError::blocked. The two steps are separate: `encode` tests how
 * arguments are spelled but not whether the command is allowed, so `check` has to run before it.
 * Nothing is remembered between calls, so the folder names are passed in each time.
 */
#include "MailKit/ImapGuard.h"

#include "MailKit/ImapError.h"

#include <QRegularExpression>

namespace tavrin::mail::ImapGuard {

namespace {

// Patterns match whole texts only: nothing before or after, not even a final line break.
QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// Takes a whole message or named header fields, and a partial fetch only from byte 0:
// BODY.PEEK[]<0.2048> passes, BODY.PEEK[TEXT] and BODY[] do not. Without PEEK the server would set
// \Seen on the mail.
const QRegularExpression& peekPattern()
{
    static const QRegularExpression pattern = whole(
        QStringLiteral(R"(BODY\.PEEK\[(HEADER\.FIELDS \([A-Z0-9 -]+\))?\](<0\.[0-9]+>)?)"));
    return pattern;
}

const QRegularExpression& sequencePattern()
{
    static const QRegularExpression pattern = whole(QStringLiteral("[0-9]+([,:][0-9]+)*"));
    return pattern;
}

// Sorting touches only mails named one by one: numbers joined by commas, no ranges, no "*".
const QRegularExpression& explicitUidsPattern()
{
    static const QRegularExpression pattern = whole(QStringLiteral("[0-9]+(,[0-9]+)*"));
    return pattern;
}

// Leaves out the space, the double quote, ( ) { }, control characters and non-ASCII, so an atom
// cannot end early or open a string, list or literal. The backslash stays in for flags such as
// \Seen.
const QRegularExpression& atomPattern()
{
    static const QRegularExpression pattern = whole(
        QStringLiteral(R"([\x{21}\x{23}-\x{27}\x{2a}-\x{7a}\x{7c}\x{7e}]+)"));
    return pattern;
}

// Wider than an atom, since BODY.PEEK[HEADER.FIELDS (SUBJECT)] has a space and parentheses of its
// own; line breaks stay out.
const QRegularExpression& itemPattern()
{
    static const QRegularExpression pattern = whole(QStringLiteral(R"([\x{20}-\x{7e}]+)"));
    return pattern;
}

bool matches(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

// SELECT is absent because it opens a folder for writing, so only a mode's own rule can allow it;
// EXAMINE opens a folder read-only.
const QStringList& readVerbs()
{
    static const QStringList verbs = {
        QStringLiteral("CAPABILITY"), QStringLiteral("LOGIN"),   QStringLiteral("LIST"),
        QStringLiteral("STATUS"),     QStringLiteral("EXAMINE"), QStringLiteral("UID SEARCH"),
        QStringLiteral("UID FETCH"),  QStringLiteral("NOOP"),    QStringLiteral("LOGOUT")};
    return verbs;
}

// Compared exactly, so an item in lower case is refused, unlike a verb, which is upper-cased
// first.
const QStringList& fetchItems()
{
    static const QStringList items = {
        QStringLiteral("UID"),          QStringLiteral("FLAGS"),         QStringLiteral("ENVELOPE"),
        QStringLiteral("INTERNALDATE"), QStringLiteral("BODYSTRUCTURE"), QStringLiteral("RFC822.SIZE"),
        QStringLiteral("X-GM-LABELS"),  QStringLiteral("X-GM-THRID"),    QStringLiteral("X-GM-MSGID")};
    return items;
}

const QString kSeen = QStringLiteral("\\Seen");
const QString kInbox = QStringLiteral("\\Inbox");

bool isOnly(const QStringList& texts, const QString& single)
{
    return texts.size() == 1 && texts.first() == single;
}

bool allSorting(const QStringList& texts)
{
    return std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(kSortierPrefix); });
}

// The one plain argument of a command, when it has exactly one.
std::optional<QString> onlyPlain(const ImapCommand& command)
{
    if (command.args.size() != 1)
        return std::nullopt;
    return command.args.front().plainText();
}

// Two absent values do not count as equal, though a plain comparison of optionals would say so.
// While a folder's name is unknown, no command can match it.
bool equalsKnown(const std::optional<QString>& text, const std::optional<QString>& known)
{
    return text && known && *text == *known;
}

// A UID STORE's operation and list of texts, when its shape is (set, atom, non-empty list of
// plain arguments).
struct StoreShape {
    QString operation;
    QStringList texts;
};

// The argument count is tested before any index is used. An empty list is refused here because
// all_of and none_of, which later judge the texts, hold for an empty list.
std::optional<StoreShape> storeShape(const ImapCommand& command)
{
    if (command.args.size() != 3 || command.args[0].kind != ImapArg::Kind::Atom
        || command.args[1].kind != ImapArg::Kind::Atom || command.args[2].kind != ImapArg::Kind::List
        || command.args[2].list.empty())
        return std::nullopt;
    StoreShape shape{command.args[1].text, {}};
    for (const ImapArg& element : command.args[2].list) {
        if (!element.isPlain())
            return std::nullopt;
        shape.texts.append(element.text);
    }
    return shape;
}

// The modes mirror each other: Einsortieren adds \Seen, adds prefixed labels and removes \Inbox,
// and Zurueck reverses each of these. The sign is part of the compared text, so a bare FLAGS,
// which would replace all flags of a mail, matches nothing.
bool sortStoreAllowed(SortierModus mode, const StoreShape& store)
{
    const bool einsortieren = mode == SortierModus::Einsortieren;
    if (store.operation == QLatin1String(einsortieren ? "+FLAGS" : "-FLAGS"))
        return isOnly(store.texts, kSeen);
    if (store.operation == QLatin1String(einsortieren ? "+X-GM-LABELS" : "-X-GM-LABELS"))
        return allSorting(store.texts);
    if (store.operation == QLatin1String(einsortieren ? "-X-GM-LABELS" : "+X-GM-LABELS"))
        return isOnly(store.texts, kInbox);
    return false;
}

bool actionStoreAllowed(AktionsModus mode, const StoreShape& store)
{
    const QString& op = store.operation;
    switch (mode) {
    case AktionsModus::Erledigt:
        return (op == QLatin1String("+FLAGS") && isOnly(store.texts, kSeen))
            || (op == QLatin1String("-X-GM-LABELS") && isOnly(store.texts, kInbox));
    case AktionsModus::ErledigtZurueck:
        return (op == QLatin1String("-FLAGS") && isOnly(store.texts, kSeen))
            || (op == QLatin1String("+X-GM-LABELS") && isOnly(store.texts, kInbox));
    case AktionsModus::PapierkorbZurueck:
        // The way back from the trash may add several labels, but no system label: "Rechnung"
        // alone passes, while "Rechnung" together with "\Trash" fails as a whole.
        if (op == QLatin1String("-X-GM-LABELS"))
            return isOnly(store.texts, kInbox);
        return op == QLatin1String("+X-GM-LABELS")
            && std::none_of(store.texts.begin(), store.texts.end(), [](const QString& t) {
                   return t.startsWith(QLatin1Char('\\')) || t.startsWith(QLatin1String("[Gmail]"));
               });
    // The trash mode works by UID MOVE alone, so no STORE passes.
    case AktionsModus::Papierkorb:
        break;
    }
    return false;
}

// `m_current` is the chunk being built and `m_chunks` holds the finished ones, each ending in a
// literal announcement. With tag A1, LOGIN, the text "me" and the literal "abc" become two chunks:
// A1 LOGIN "me" {3} with its line break, then abc with the closing line break.
class Encoder final {
public:
    explicit Encoder(const QString& tag, const QString& verb) : m_current(tag.toUtf8() + ' ' + verb.toUtf8()) {}

    void write(const ImapArg& arg)
    {
        switch (arg.kind) {
        case ImapArg::Kind::Atom:
            appendChecked(arg.text, atomPattern());
            break;
        case ImapArg::Kind::FetchItem:
            appendChecked(arg.text, itemPattern());
            break;
        case ImapArg::Kind::Text:
            writeText(arg.text.toUtf8());
            break;
        case ImapArg::Kind::Literal:
            writeLiteral(arg.bytes);
            break;
        // Elements are written by recursion, so a literal inside a list splits the chunk there and
        // the closing parenthesis lands in a later chunk. An empty list becomes ().
        case ImapArg::Kind::List:
            m_current += '(';
            for (size_t i = 0; i < arg.list.size(); ++i) {
                if (i > 0)
                    m_current += ' ';
                write(arg.list[i]);
            }
            m_current += ')';
            break;
        }
    }

    // Ends the command line, so it is called once, after the last argument.
    QList<QByteArray> finish()
    {
        m_current += "\r\n";
        m_chunks.append(m_current);
        return m_chunks;
    }

    void space() { m_current += ' '; }

private:
    void appendChecked(const QString& text, const QRegularExpression& pattern)
    {
        if (!matches(pattern, text))
            throw ImapError::blocked(QStringLiteral("value"));
        m_current += text.toUtf8();
    }

    void writeText(const QByteArray& utf8)
    {
        if (!sendsQuoted(utf8)) {
            writeLiteral(utf8);
            return;
        }
        QByteArray escaped = utf8;
        // Backslashes go first; the other way round, those put before quotes would be doubled
        // again. The text a"b\c becomes "a\"b\\c".
        escaped.replace('\\', "\\\\").replace('"', "\\\"");
        m_current += '"' + escaped + '"';
    }

    // The announced size counts bytes, not characters: "ä" in UTF-8 gives {2}. The bytes then
    // start the next chunk, and whatever follows the literal is appended to them.
    void writeLiteral(const QByteArray& bytes)
    {
        m_current += '{' + QByteArray::number(bytes.size()) + "}\r\n";
        m_chunks.append(m_current);
        m_current = bytes;
    }

    QList<QByteArray> m_chunks;
    QByteArray m_current;
};

} // namespace

// An empty text counts as quotable and goes as "". Bytes from 0x80 up fail whether char is signed
// (negative, so below 0x20) or unsigned (above 0x7e).
bool sendsQuoted(const QByteArray& utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The digit test comes first because toLongLong alone would take a sign; it also shuts out sets
// such as "1,2" or "1:5". The conversion then refuses numbers beyond 64 bits, such as
// 9223372036854775808.
bool eineUid(const ImapArg& arg)
{
    if (arg.kind != ImapArg::Kind::Atom || arg.text.isEmpty())
        return false;
    if (!std::all_of(arg.text.begin(), arg.text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    bool fits = false;
    arg.text.toLongLong(&fits, 10);
    return fits;
}

// Sorting may open only the all-mail folder for writing, and may create labels only on the way in,
// not when undoing.
bool istSortierBefehl(SortierModus mode, const ImapCommand& command, const std::optional<QString>& alleMail)
{
    const QString verb = command.verb.toUpper();
    if (verb == QLatin1String("SELECT"))
        return equalsKnown(onlyPlain(command), alleMail);
    if (verb == QLatin1String("CREATE")) {
        const auto name = onlyPlain(command);
        return mode == SortierModus::Einsortieren && name && name->startsWith(kSortierPrefix);
    }
    if (verb == QLatin1String("UID STORE")) {
        const auto store = storeShape(command);
        // storeShape has to succeed before `args[0]` is read, since it proves that the argument
        // exists and is an atom.
        return store && matches(explicitUidsPattern(), command.args[0].text) && sortStoreAllowed(mode, *store);
    }
    return false;
}

// Unlike sorting, an action touches one mail per command: both MOVE and STORE need a single UID.
bool istAktionsBefehl(AktionsModus mode, const ImapCommand& command, const std::optional<QString>& alleMail,
                      const std::optional<QString>& papierkorb)
{
    const QString verb = command.verb.toUpper();
    if (verb == QLatin1String("SELECT")) {
        const auto folder = onlyPlain(command);
        // Undoing a trash move also has to open the trash itself, as the mail lies there and UIDs
        // count only within the selected folder.
        return equalsKnown(folder, alleMail)
            || (mode == AktionsModus::PapierkorbZurueck && equalsKnown(folder, papierkorb));
    }
    if (verb == QLatin1String("UID MOVE")) {
        if (command.args.size() != 2 || !eineUid(command.args[0]))
            return false;
        const auto target = command.args[1].plainText();
        if (mode == AktionsModus::Papierkorb)
            return equalsKnown(target, papierkorb);
        // The target is compared exactly, so "Inbox" is refused although IMAP reads that name
        // without regard to case.
        return mode == AktionsModus::PapierkorbZurueck && target == QStringLiteral("INBOX");
    }
    if (verb == QLatin1String("UID STORE")) {
        if (mode == AktionsModus::Papierkorb || command.args.empty() || !eineUid(command.args[0]))
            return false;
        const auto store = storeShape(command);
        return store && actionStoreAllowed(mode, *store);
    }
    return false;
}

// Takes exactly folder, flag list and message, so an APPEND with a date argument is refused. An
// unknown or empty drafts folder lets nothing through.
bool istEntwurf(const std::vector<ImapArg>& args, const std::optional<QString>& ordner)
{
    if (!ordner || ordner->isEmpty() || args.size() != 3)
        return false;
    if (args[0].plainText() != *ordner || args[1].kind != ImapArg::Kind::List || args[2].kind != ImapArg::Kind::Literal)
        return false;
    return std::any_of(args[1].list.begin(), args[1].list.end(),
                       [](const ImapArg& flag) { return flag.plainText() == QStringLiteral("\\Draft"); });
}

// One item off the list refuses the whole FETCH. Items have to stand in a list, even a single one,
// so macros such as ALL or FULL do not pass as a bare atom.
bool istFetchErlaubt(const std::vector<ImapArg>& args)
{
    if (args.size() != 2 || args[0].kind != ImapArg::Kind::Atom || args[1].kind != ImapArg::Kind::List
        || args[1].list.empty())
        return false;
    return std::all_of(args[1].list.begin(), args[1].list.end(), [](const ImapArg& item) {
        return item.kind == ImapArg::Kind::FetchItem
            && (fetchItems().contains(item.text) || matches(peekPattern(), item.text));
    });
}

// A mode's rule can only add to the read verbs: when it says no, the command still goes on to the
// checks below, so a sorting session can also search and fetch.
void check(const ImapCommand& command, const ImapMode& mode, const std::optional<QString>& entwurfOrdner,
           const std::optional<QString>& alleMail, const std::optional<QString>& papierkorb)
{
    const QString verb = command.verb.toUpper();
    if (mode.kind == ImapMode::Kind::Sort && istSortierBefehl(mode.sortier, command, alleMail))
        return;
    if (mode.kind == ImapMode::Kind::Aktion && istAktionsBefehl(mode.aktion, command, alleMail, papierkorb))
        return;
    if (verb == QLatin1String("APPEND") && mode.kind == ImapMode::Kind::Entwurf
        && istEntwurf(command.args, entwurfOrdner))
        return;
    if (readVerbs().contains(verb)) {
        if (verb.endsWith(QLatin1String("FETCH")) && !istFetchErlaubt(command.args))
            throw ImapError::blocked(QStringLiteral("FETCH without PEEK"));
        return;
    }
    throw ImapError::blocked(verb);
}

QList<QByteArray> encode(const ImapCommand& command, const QString& tag)
{
    Encoder encoder(tag, command.verb);
    for (const ImapArg& arg : command.args) {
        encoder.space();
        encoder.write(arg);
    }
    return encoder.finish();
}

ImapArg uidSet(const QList<qint64>& uids)
{
    QStringList numbers;
    for (const qint64 uid : uids) {
        if (uid < 0)
            throw ImapError::blocked(QStringLiteral("uid set"));
        numbers.append(QString::number(uid));
    }
    const QString set = numbers.join(QLatin1Char(','));
    // An empty list joins to an empty text, which fails here because the pattern needs at least
    // one digit.
    if (!matches(sequencePattern(), set))
        throw ImapError::blocked(QStringLiteral("uid set"));
    return ImapArg::atom(set);
}

} // namespace tavrin::mail::ImapGuard
