/*
 * Drives the live link's remote taps, typing and back against real widgets and checks which are
 * refused, with which wording, and that a refused action leaves nothing behind. The helpers build
 * the JSON action, perform it on a shown window and turn the outcome into one comparable string,
 * "(done)" or the refusal. A typical test builds and exposes a widget, finds the control, records
 * its state, sends the action, lets pending events run and compares again. Counters, signal spies
 * and a fake desktop opener catch effects that no widget shows. Some tests also send a permitted
 * press, which shows that the refusals are selective.
 */
#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Views/Live/QVNLiveActions.h"
#include "QuillonKit/Views/Live/QVNPressedTarget.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Chat/Views/ChatPage.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareTokenField.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowAction.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Disk/Views/FreePickList.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/UnsavedSection.h"
#include "Tavrin/Hygiene/FreigabenServices.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/MacAreasList.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailTodoReviewPage.h"
#include "Tavrin/MainWindow/Views/ListRegistry.h"
#include "Tavrin/MainWindow/Views/SettingsPaneRegistry.h"
#include "Tavrin/MainWindow/Views/WidePageHeader.h"
#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/Projects/Views/PickUpSection.h"
#include "Tavrin/Projects/Views/ProjectBar.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Projects/Views/TableRowActions.h"
#include "common/DestructiveCommands.h"
#include "common/LiveReach.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/Tavrin/App/AssembledFeatures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Qt Test carries a data column of this enum inside a QVariant, so the type has to be known to the
// meta-type system before addColumn and QFETCH use it. The macro must stand at global scope, hence
// its place above the using directives and the unnamed namespace.
Q_DECLARE_METATYPE(tavrin::liveReach::Mark)

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

// Performs one live action on `window` and reduces the outcome to a string, so that a test can
// compare success and refusal with the same QCOMPARE. Success is the marker "(done)", which the
// permitted presses below compare against.
QString refusalOf(const QByteArray& json, QWidget* window)
{
    // The action runs to its end before the helper returns, since `finish` hands back the outcome
    // itself. Text that is no JSON object would become an empty object here, so a malformed frame
    // would not stop at the parsing.
    const QVNLiveActionOutcome outcome = kittest::finish(
        QVNLiveActions::perform(QJsonDocument::fromJson(json).object(), QVNLiveHost::of(window)));
    // The pointer from get_if points into the local `outcome` and is null when the variant holds
    // another alternative. The description is therefore read before the function returns.
    const auto* refused = std::get_if<QVNLiveActionError>(&outcome);
    return refused ? refused->description() : QStringLiteral("(done)");
}

// Tells the widgets a user operates from labels and containers, by base class rather than by name.
// Check boxes and radio buttons count as buttons, and scroll bars count as sliders, so a visible
// scroll bar in a settings pane has to be out of reach as well.
bool takesInput(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget);
}

// The shown control one of whose names (its text, accessible name, tool tip, …) or whose object
// name is `name`.
QWidget* controlNamed(QWidget& area, const QString& name)
{
    // The search goes through all descendants but not `area` itself, and the first match wins when
    // two controls share a name. isVisible is false until the window is shown, so callers expose
    // the widget first; otherwise this returns null for a control that exists.
    for (QWidget* widget : area.findChildren<QWidget*>()) {
        if (widget->isVisible() && (pressedTarget::namesOf(widget).contains(name) || widget->objectName() == name))
            return widget;
    }
    return nullptr;
}

// The string literals of a source file below Tavrin/: the captions it writes.
QStringList literalsOf(const QString& file)
{
    // A file that can't be opened gives an empty list rather than an error. The caller checks for
    // that, so a source file that was moved or renamed fails the test instead of passing with
    // nothing to match.
    QFile source(test::sourceDir() + u"/Tavrin/"_qs + file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    // Matches a quoted run on one line, where a backslash takes the next character with it, so an
    // escaped quote doesn't end the literal. From "Say \"hi\"" the capture is Say \"hi\", without
    // the outer quotes and with the backslashes as written. Literals split over several lines are
    // found as separate entries.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList found;
    const QString text = QString::fromUtf8(source.readAll());
    for (auto match = literal.globalMatch(text); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

QPoint middleOf(const QWidget* widget)
{
    // Gives window coordinates, the system the point targets of these tests use. A 100 by 30
    // button at (20, 50) in its window has its centre at (49, 14) and so yields (69, 64). The
    // widget must be laid out already, or the point belongs to an old geometry.
    return widget->mapTo(widget->window(), widget->rect().center());
}

// The action `how` on the control named `name`: "text" taps by its name, "point" at its middle,
// "type" enters `typed` with submit, "back" is the live link's back.
QByteArray actionOn(const QString& how, const QString& name, const QString& typed, QWidget* control)
{
    // `typed` matters only for "type" and `control` only for "point", where it must not be null. A
    // `how` that is none of the three tested words falls through to the tap by text.
    QJsonObject action;
    if (how == u"back") {
        action = {{u"kind"_qs, u"back"_qs}};
    } else if (how == u"type") {
        action = {{u"kind"_qs, u"type"_qs},
                  {u"text"_qs, typed},
                  {u"submit"_qs, true},
                  {u"target"_qs, QJsonObject{{u"text"_qs, name}}}};
    } else if (how == u"point") {
        // The point is taken from the control's current geometry, so the action names no caption
        // at all. A refusal of it has to come from what stands at that place, not from a word in
        // the request.
        const QPoint middle = middleOf(control);
        action = {{u"kind"_qs, u"tap"_qs}, {u"target"_qs, QJsonObject{{u"x"_qs, middle.x()}, {u"y"_qs, middle.y()}}}};
    } else {
        action = {{u"kind"_qs, u"tap"_qs}, {u"target"_qs, QJsonObject{{u"text"_qs, name}}}};
    }
    return QJsonDocument(action).toJson(QJsonDocument::Compact);
}

// A tap "text" by `text`, else at `at` (the window's coordinates).
QByteArray tapOn(const QString& how, const QString& text, QPoint at)
{
    // Takes the point from the caller instead of a widget, because row buttons are painted by the
    // list and have no widget of their own whose middle could be asked for.
    const QJsonObject target = how == u"text" ? QJsonObject{{u"text"_qs, text}}
                                              : QJsonObject{{u"x"_qs, at.x()}, {u"y"_qs, at.y()}};
    return QJsonDocument(QJsonObject{{u"kind"_qs, u"tap"_qs}, {u"target"_qs, target}}).toJson(QJsonDocument::Compact);
}

// What a control shows and holds: unchanged when nothing reached it.
QString stateOf(const QWidget* control)
{
    // The text or flags are returned as a plain string, to be compared before and after an action.
    // An enabled, unchecked button gives "01" and a checked one "11", so a switch that flipped is
    // noticed. Widgets of other kinds give an empty string.
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return QString::number(button->isChecked()) + QString::number(button->isEnabled());
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(control))
        return box->text();
    return {};
}

// A list whose press does more than select, made as its feature makes it, with what a press on
// its row `title` did, one line each.
struct ActingList {
    // Members are destroyed in reverse order, so the list goes before the home folder and the
    // stores it was built on. The make functions hand out the address of `effects` or a reference
    // to the whole struct, so an ActingList must stay where it was created while its list is in
    // use.
    test::StoreFixture stores;
    QTemporaryDir home;
    std::unique_ptr<RowListView> list;
    QStringList effects;
};

// This Computer's security rows: a press on a status row, away from its action, opens its setting
// on the desktop.
void makeSecurityRows(ActingList& made)
{
    // The opener writes into `effects`, so opening a setting on the desktop becomes a line the
    // test can count. It is installed before the list is built.
    made.stores.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&made.effects));
    // The peers replace the machine's own data: paths lie in the temporary home, there is no
    // crontab, and the security status is unknown in its three optional parts. The one grant
    // source is present but holds an empty list, which differs from a source that is std::nullopt.
    HygienePeers peers;
    peers.home = made.home.path();
    peers.backupDir = made.home.filePath(u"backups"_qs);
    peers.crontab = [] { return std::optional<QString>(); };
    peers.security = [] { return Freigaben::Status{std::nullopt, std::nullopt, std::nullopt, false}; };
    peers.grantSources = [](const QString&) {
        return std::vector<std::optional<std::vector<Freigaben::Grant>>>{std::vector<Freigaben::Grant>{}};
    };
    HygieneStore& hygiene = made.stores.store().attach<HygieneStore>(peers);
    made.stores.store().attach<DoormanStore>(DoormanPeers{});
    // The task is held in a local until the wait below ends, and the wait keeps the event loop
    // running so that the scan can finish. The list is built only once a result is in the state.
    // If the wait fails, QTRY_VERIFY leaves just this helper, and `made.list` stays null for the
    // caller to notice.
    QCoro::Task<> scan = hygiene.scanFreigaben();
    QTRY_VERIFY(hygiene.state().freigaben.has_value());
    made.list = std::make_unique<MacAreasList>(made.stores.store(), hygiene, MacArea::security);
}

// A picker's choice (a project for a goal, a place for a callout): choosing writes it.
void makeChoices(ActingList& made)
{
    // The list is held under its own type first, because `rows()` is filled and the `chosen`
    // signal connected before ownership moves to the RowListView pointer. Choosing Atlas records
    // its key "atlas", not the caption.
    auto list = std::make_unique<ChoiceList>();
    list->rows().setRows({ChoiceList::choice(u"atlas"_qs, u"Atlas"_qs), ChoiceList::choice(u"beta"_qs, u"Beta"_qs)});
    QObject::connect(list.get(), &ChoiceList::chosen, [&made](const QString& key) { made.effects << key; });
    made.list = std::move(list);
}

// The free picker's lines: a tap ticks what the next Free Up removes.
void makeFreePicks(ActingList& made)
{
    // The last argument of the item is its route, and the route is what lineTapped reports here: a
    // tap on the only line adds "tick:a" to the effects.
    auto list = std::make_unique<FreePickList>();
    list->rows().setRows({ListRow::item(u"a"_qs, u"Build files of atlas"_qs, u"3 KB"_qs, std::nullopt, u"tick:a"_qs)});
    QObject::connect(list.get(), &FreePickList::lineTapped, [&made](const QString& route) { made.effects << route; });
    made.list = std::move(list);
}

// Visibility, geometry and the mapping to window points are meaningful only for a window that is
// shown and exposed, so tests call this before they look for a control. A failed wait marks the
// test as failed but returns only from this helper, not from the test that called it.
void showExposed(QWidget& window)
{
    window.resize(1000, 1600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

// A remote hand (the testing service's live link) reaches no setting, secret, address or consent:
// each is out of reach as an area, set where its pane or control group is made.
class LiveReachAreasTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The deny words are the second line: each rule still matches the captions where the
    // features write them, and the live link refuses those captions.
    void theDenyWordsMatchTheFeaturesOwnCaptions_data()
    {
        // Makes one data row for each pair of file and rule, so a failure names both.
        // ProjectMenu.cpp with its three rules gives three rows. The rules are spelled as the
        // regular expressions of the deny list and not as captions.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        const QList<std::pair<const char*, QStringList>> places{
            {"Projects/ProjectMenu.cpp", {uR"(\bretire\b)"_qs, uR"(\bdelete\b)"_qs, uR"(\barchive\b)"_qs}},
            {"Lifecycle/Views/ResonancePage.cpp", {uR"(\bretire\b)"_qs, uR"(\bmerge\b)"_qs}},
            {"Projects/Views/FolderRowView.cpp", {uR"(\bremove\b)"_qs}},
            {"Display/Views/Trmnl/TrmnlSettingsPane.cpp", {uR"(\bremove\b)"_qs}},
            {"Disk/FreeConfirm.cpp", {uR"(\bfree\s+up\b)"_qs}},
            {"Callouts/Views/CalloutPage.cpp", {uR"(\bdelete\b)"_qs, uR"(\bdiscard\b)"_qs, uR"(\barchive\b)"_qs}},
            {"Ideas/Views/MirevoPage.cpp", {uR"(\bdiscard\b)"_qs, uR"(\breplace\b)"_qs}},
            {"Settings/Views/AppHotKeyRow.cpp", {uR"(\breset\b)"_qs}},
            {"Doorman/Views/DoormanRow.cpp", {uR"(\bmerge\b)"_qs}},
            {"Disk/Views/EmptyTrash.cpp", {uR"(\bempty\s+trash\b)"_qs}},
            {"Disk/Views/DiskAreaPage.cpp", {uR"(\bmove\s+to\s+trash\b)"_qs, uR"(\bfree\s+up\b)"_qs}},
            {"Hygiene/Views/FreigabenPage.cpp", {uR"(\brevoke\b)"_qs}},
            {"Hygiene/Views/SimulatorPage.cpp", {uR"(\bshut\s*down\b)"_qs}},
            {"Hygiene/Views/AutostartPage.cpp", {uR"(\bturn\s+off\b)"_qs}},
        };
        for (const auto& [file, rules] : places) {
            for (const QString& rule : rules)
                QTest::addRow("%s %s", file, qPrintable(rule)) << QString::fromLatin1(file) << rule;
        }
    }
    void theDenyWordsMatchTheFeaturesOwnCaptions()
    {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        // This compares strings exactly. If a pattern in the deny list is reworded, even to an
        // equivalent one, the table above has to follow, or this line fails before any caption is
        // looked at.
        QVERIFY(destructiveCommands::patternSources().contains(rule));
        // The rule is lower case while captions usually are not, so matching ignores case:
        // \bfree\s+up\b finds "Free Up" and would not find "Freed Up".
        const QRegularExpression pattern(rule, QRegularExpression::CaseInsensitiveOption);
        const QStringList literals = literalsOf(file);
        QVERIFY2(!literals.isEmpty(), qPrintable(file));
        // Collects each literal the rule matches, whatever the source uses it for. At least one is
        // required, so that a rule can't outlive the caption it was listed for, and then each of
        // them has to be refused by the live link, not only the first.
        QStringList captions;
        for (const QString& literal : literals) {
            if (pattern.match(literal).hasMatch())
                captions << literal;
        }
        QVERIFY2(!captions.isEmpty(), qPrintable(file + u" has no caption the rule matches"_qs));
        for (const QString& caption : captions)
            QVERIFY2(liveDeny::refusal(caption), qPrintable(caption));
    }

    // Every control of every settings pane, whatever it is named and wherever it stands.
    void everyControlOfEverySettingsPaneIsOutOfReach()
    {
        test::AssembledFeatures assembled;
        assembled.store.changeConfig([](WibbeltConfig& c) { c.aiProvider = u"openai"_qs; }); // the endpoint shows
        int controls = 0;
        for (const SettingsSection& section : assembled.registry->settingsPanes().sections()) {
            // `make` hands over a raw pointer to a pane without a parent, so the unique_ptr owns
            // it and it is gone before the next section's pane is built. A null result fails with
            // the section's key.
            std::unique_ptr<QWidget> pane(assembled.registry->settingsPanes().make(section.raw));
            QVERIFY2(pane, qPrintable(section.raw));
            showExposed(*pane);
            // The pane itself is asked first and then its controls one by one. The second part is
            // what catches a control that the pane's own refusal would not cover.
            QVERIFY2(pressedTarget::reachRefusal(pane.get()), qPrintable(section.raw));
            for (const QWidget* control : pane->findChildren<QWidget*>()) {
                // Hidden controls are skipped because their part of the pane is not on show with
                // this configuration. That is why the provider is set above: the endpoint's fields
                // would otherwise not be among the controls checked.
                if (!takesInput(control) || !control->isVisible())
                    continue;
                ++controls;
                // Builds the failure message from the section, the control's names and its class,
                // so that a control without any caption can still be found in the pane.
                const QString what = section.raw + u": "_qs + pressedTarget::namesOf(control).join(u" / "_qs) + u" ("_qs
                    + QString::fromLatin1(control->metaObject()->className()) + u')';
                QVERIFY2(pressedTarget::reachRefusal(control), qPrintable(what));
            }
        }
        QVERIFY(controls > 50); // the panes were walked with their controls shown
    }

    // The settings window's list of sections is out of reach with every row it shows: a remote
    // hand opens no section through it.
    void theListOfSettingsSectionsIsOutOfReach()
    {
        test::AssembledFeatures assembled;
        // Both the registry entry and its widget factory can be empty, and both are checked before
        // the factory is called.
        const MainListEntry* entry = assembled.registry->lists().entry(MainList::Einstellungen);
        QVERIFY(entry && entry->widget);
        std::unique_ptr<QWidget> list(entry->widget());
        QVERIFY(list);
        showExposed(*list);
        QVERIFY(pressedTarget::reachRefusal(list.get()));
        // Unlike the check of the panes, this one asks all descendants, hidden ones and plain
        // containers included. The list must have some, or the loop would pass without having
        // checked anything.
        const QList<QWidget*> inside = list->findChildren<QWidget*>();
        QVERIFY(!inside.isEmpty());
        for (const QWidget* part : inside)
            QVERIFY2(pressedTarget::reachRefusal(part), part->metaObject()->className());
    }

    // Within the settings, what holds a secret, changes an address or grants a consent says so.
    void theNarrowAreasAnswerForTheirControls_data()
    {
        // `section` selects the pane, `how` the kind of action, `name` both finds the control and
        // is the text target, and `typed` is used by "type" rows only. `area` is the mark whose
        // refusal text is expected, so a row fails when the control is refused for a different
        // reason than the listed one.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<liveReach::Mark>("area");
        using M = liveReach::Mark;
        // An address unlike the configured endpoint, so that if it were accepted, the field's text
        // or the configuration would change and the later comparisons would show it.
        const QString peer = u"https://peer.example/v1"_qs;
        QTest::newRow("the AI endpoint's address with submit") << "KI-Provider"
                                                               << "type"
                                                               << "Endpoint address" << peer << M::address;
        QTest::newRow("the AI endpoint's model emptied") << "KI-Provider"
                                                         << "type"
                                                         << "Endpoint model"
                                                         << "" << M::address;
        QTest::newRow("Test Connection by text") << "KI-Provider"
                                                 << "text"
                                                 << "Test Connection"
                                                 << "" << M::address;
        QTest::newRow("Test Connection by point") << "KI-Provider"
                                                  << "point"
                                                  << "Test Connection"
                                                  << "" << M::address;
        QTest::newRow("the AI key") << "KI-Provider"
                                    << "type"
                                    << "API key"
                                    << "peer-key" << M::secret;
        QTest::newRow("the subscription switch") << "KI-Provider"
                                                 << "text"
                                                 << "Switch subscription when the usage limit is reached"
                                                 << "" << M::consent;
        QTest::newRow("the phone exchange's Connect by text") << "Phone"
                                                              << "text"
                                                              << "Connect"
                                                              << "" << M::address;
        QTest::newRow("the phone exchange's Connect by point") << "Phone"
                                                               << "point"
                                                               << "Connect"
                                                               << "" << M::address;
        QTest::newRow("the phone exchange's folder") << "Phone"
                                                     << "type"
                                                     << "Folder" << peer << M::address;
        QTest::newRow("the display's webhook") << "TRMNL"
                                               << "type"
                                               << "Webhook URL" << peer << M::secret;
        // Save is expected to answer as a secret, though it stands in a settings pane. Rows like
        // this one check that the mark nearest to the control decides the wording, while plain
        // fields such as "Your name" further down answer with the general settings mark.
        QTest::newRow("the webhook's Save by point") << "TRMNL"
                                                     << "point"
                                                     << "Save"
                                                     << "" << M::secret;
        QTest::newRow("the display push") << "TRMNL"
                                          << "text"
                                          << "Send to TRMNL every 15 minutes"
                                          << "" << M::consent;
        QTest::newRow("the calendar grant") << "TRMNL"
                                            << "text"
                                            << "Allow Calendar Access"
                                            << "" << M::consent;
        QTest::newRow("the keypad's push") << "N3"
                                           << "text"
                                           << "Connect the N3"
                                           << "" << M::consent;
        QTest::newRow("reading the accounts' mail") << "Mail"
                                                    << "text"
                                                    << "Mail On"
                                                    << "" << M::consent;
        QTest::newRow("your name emptied") << "Allgemein"
                                           << "type"
                                           << "Your name"
                                           << "" << M::settings;
        QTest::newRow("the assistant's name emptied") << "Allgemein"
                                                      << "type"
                                                      << "Name of the chat assistant"
                                                      << "" << M::settings;
        QTest::newRow("the GitHub user emptied") << "GitHub"
                                                 << "type"
                                                 << "Username"
                                                 << "" << M::settings;
        QTest::newRow("the GitHub organisations emptied") << "GitHub"
                                                          << "type"
                                                          << "Organizations"
                                                          << "" << M::settings;
    }
    void theNarrowAreasAnswerForTheirControls()
    {
        QFETCH(QString, section);
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(liveReach::Mark, area);
        test::AssembledFeatures assembled;
        // The endpoint's part shows for an OpenAI-compatible provider, the subscription switch for Claude.
        const bool subscription = name.startsWith(u"Switch subscription"_qs);
        // Runs before the pane is made, so that the pane is built with the right part visible. The
        // row "Switch subscription when…" gets the provider "claude", the others "openai". The
        // names and the model are filled in because several rows type an empty text: with "Ada"
        // stored, emptying the field would be a visible change, while with an empty name it would
        // not.
        assembled.store.changeConfig([subscription](WibbeltConfig& c) {
            c.aiProvider = subscription ? u"claude"_qs : u"openai"_qs;
            c.openAIEndpoint = u"http://localhost:11434/v1"_qs;
            c.openAIModel = u"qwen3:8b"_qs;
            c.userName = u"Ada"_qs;
            c.assistantName = u"Pip"_qs;
            c.githubUsername = u"ada"_qs;
            c.githubOrgs = {u"ada-labs"_qs};
        });
        std::unique_ptr<QWidget> pane(assembled.registry->settingsPanes().make(section));
        QVERIFY(pane);
        showExposed(*pane);
        // Looked up after the pane is exposed, since only visible controls are found. The check
        // for null matters for the point rows, which read the control's geometry.
        QWidget* control = controlNamed(*pane, name);
        QVERIFY2(control, qPrintable(name));
        // The configuration is copied, not referenced, so that it still holds the old values when
        // it is compared after the action.
        const WibbeltConfig before = assembled.store.state().config;
        const QString held = stateOf(control);
        // Compares the whole refusal text and not just the fact of a refusal, so a control that is
        // refused through a deny word or the wrong mark fails here too.
        QCOMPARE(refusalOf(actionOn(how, name, typed, control), pane.get()), liveReach::refusalText(area));
        // Lets posted events run before the comparison, so that a change which was only queued by
        // the action would have landed by then.
        QCoreApplication::processEvents();
        QCOMPARE(stateOf(control), held);
        QVERIFY(assembled.store.state().config == before);
    }

    // Outside the settings: the stored Cloudflare token's Keep, and what sends or commits at once.
    void whatStoresASecretOrSendsAtOnceIsOutOfReach_data()
    {
        // `widget` is a key that the test turns into a widget built on its own, outside any
        // settings pane. The refusal therefore has to come from a mark that the widget itself
        // carries, not from a surrounding pane.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<liveReach::Mark>("area");
        using M = liveReach::Mark;
        QTest::newRow("Keep by its name") << "token"
                                          << "text"
                                          << "Keep the Cloudflare token" << M::secret;
        QTest::newRow("Keep by its text") << "token"
                                          << "text"
                                          << "Keep" << M::secret;
        QTest::newRow("Keep by point") << "token"
                                       << "point"
                                       << "Keep" << M::secret;
        QTest::newRow("the token emptied") << "token"
                                           << "type"
                                           << "Cloudflare API token" << M::secret;
        QTest::newRow("Start Deep Analysis") << "pick up"
                                             << "text"
                                             << "Start Deep Analysis" << M::sends;
        QTest::newRow("Start Deep Analysis by point") << "pick up"
                                                      << "point"
                                                      << "Start Deep Analysis" << M::sends;
        QTest::newRow("Save with Claude") << "unsaved"
                                          << "text"
                                          << "Save with Claude" << M::sends;
        QTest::newRow("Save with Claude by point") << "unsaved"
                                                   << "point"
                                                   << "Save with Claude" << M::sends;
        QTest::newRow("Re-analyze everything by point") << "bar"
                                                        << "point"
                                                        << "Re-analyze everything" << M::sends;
        QTest::newRow("the chat's Send") << "chat"
                                         << "text"
                                         << "Send" << M::sends;
        // "chatInput" is an object name and not a caption: it is found through the second half of
        // the condition in controlNamed, and the same word is then the text target of the action.
        QTest::newRow("the chat's field with submit") << "chat"
                                                      << "type"
                                                      << "chatInput" << M::sends;
    }
    void whatStoresASecretOrSendsAtOnceIsOutOfReach()
    {
        QFETCH(QString, widget);
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(liveReach::Mark, area);
        test::AssembledFeatures assembled;
        int analyses = 0;
        // What would start on the desktop: the agent "Save with Claude" starts to commit and push.
        QStringList started;
        // Must come before the widgets are made: UnsavedSection is handed the store's desktop when
        // it is constructed, and an opener installed later would not be the one it was given.
        assembled.store.setDesktop(std::make_shared<test::FakeDesktopOpener>(&started));
        std::unique_ptr<QWidget> made;
        if (widget == u"token") {
            auto* cloudflare = assembled.store.findSlice<CloudflareStore>();
            QVERIFY(cloudflare);
            made = std::make_unique<CloudflareTokenField>(*cloudflare);
        } else if (widget == u"bar") {
            SteeringItem item;
            // The id only has to be a valid one for this run. The counting lambda ignores which
            // project it is asked about, since any call at all would be wrong.
            item.id = QUuid::createUuid();
            item.name = u"atlas"_qs;
            ProjectBarActions actions;
            actions.runFullAnalysis = [&analyses](const QUuid&) { ++analyses; };
            made = std::make_unique<ProjectBar>(assembled.store, item, actions, ProjectBar::MenuMaker{});
        } else if (widget == u"chat") {
            made = std::make_unique<ChatPage>(assembled.store, assembled.store.slice<RovivoChat>());
        } else if (widget == u"pick up") {
            // Only the first action is filled, with the counter that must stay at zero. The other
            // three are left empty because no row of the table presses them.
            made = std::make_unique<PickUpSection>(PickUpSection::Actions{[&analyses] { ++analyses; }, {}, {}, {}});
        } else {
            auto unsaved = std::make_unique<UnsavedSection>(assembled.store.desktop());
            Feierabend::Entry entry;
            entry.name = u"atlas"_qs;
            entry.path = QDir::home().filePath(u"atlas"_qs);
            // Two uncommitted changes give the section something to save. The lookup of "Save with
            // Claude" further down depends on that button being visible.
            entry.uncommitted = 2;
            unsaved->update(entry);
            made = std::move(unsaved);
        }
        showExposed(*made);
        // The field holds what the user typed and has not kept yet: a press on Keep would take it.
        if (auto* field = made->findChild<QLineEdit*>())
            field->setText(u"typed-token"_qs);
        QWidget* control = controlNamed(*made, name);
        QVERIFY2(control, qPrintable(name));
        // Taken after the field was filled, so that "typed-token" is part of the state to be kept.
        const QString held = stateOf(control);
        // The control under test may be a button, whose state says nothing about the text beside
        // it, so the field is read separately. Widgets without a line edit give an empty string
        // both times.
        const QString typedField = made->findChild<QLineEdit*>() ? made->findChild<QLineEdit*>()->text() : QString();
        const WibbeltConfig before = assembled.store.state().config;
        // The "type" rows send "hello", which differs from the "typed-token" already in the field,
        // so an action that reached the field would be seen in the comparisons below.
        QCOMPARE(refusalOf(actionOn(how, name, u"hello"_qs, control), made.get()), liveReach::refusalText(area));
        QCoreApplication::processEvents();
        QCOMPARE(stateOf(control), held);
        QCOMPARE(made->findChild<QLineEdit*>() ? made->findChild<QLineEdit*>()->text() : QString(), typedField);
        // The counter covers both analysis callbacks and `started` the desktop. They are checked
        // after the events ran, and a refusal that still triggered the work would fail here
        // although the controls look unchanged.
        QCOMPARE(analyses, 0);
        QCOMPARE(started, QStringList());
        QVERIFY(assembled.store.state().config == before);
    }

    // A list's rows select and are within reach; the buttons and chips a row paints act ("Reached"
    // writes the goal, "Done" the to-do, "Save with Claude" starts an agent that commits and
    // pushes, a verdict chip decides), and are out of reach by text and by point, whatever their
    // caption says.
    void aListsPaintedRowButtonsAreOutOfReachItsRowsAreNot_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");
        // Four captions by two ways give eight rows. "Continue" is the odd one out: it is a quick
        // choice with a rectangle and a signal of its own, while the other three are row actions.
        for (const char* how : {"text", "point"}) {
            for (const char* caption : {"Reached", "Done", "Save with Claude", "Continue"})
                QTest::addRow("%s by %s", caption, how) << QString::fromLatin1(how) << QString::fromLatin1(caption);
        }
    }
    void aListsPaintedRowButtonsAreOutOfReachItsRowsAreNot()
    {
        QFETCH(QString, how);
        QFETCH(QString, caption);
        QWidget window;
        // The list sits in a plain window instead of being the window itself, so viewport and
        // window coordinates can differ and each point has to be mapped.
        auto* layout = new QVBoxLayout(&window);
        auto* list = new RowListView;
        list->markRowsShowOnly(); // its rows only select
        layout->addWidget(list);
        // The first and last argument are both "goal:1": the first identifies the row when its
        // button rectangles are asked for, the last is the route reported when the row is
        // selected.
        ListRow goal = ListRow::item(u"goal:1"_qs, u"Ship the beta"_qs, u"Fri, Dec 11"_qs, std::nullopt, u"goal:1"_qs);
        goal.actions = {RowAction::offered(u"Reached"_qs), RowAction::offered(u"Done"_qs),
                        RowAction::offered(u"Save with Claude"_qs)};
        goal.quick = {QuickChoice{u"continue"_qs, u"Continue"_qs, u"Keep working on it"_qs, std::nullopt, true}};
        list->rows().setRows({goal});
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // One spy for each thing a press can do: run an action, take a quick choice, select the
        // row. They are attached after the rows are set, so that setting up the list is not
        // counted.
        QSignalSpy acted(list, &RowListView::actionChosen);
        QSignalSpy chose(list, &RowListView::quickChosen);
        QSignalSpy picked(list, &RowListView::routeChosen);
        // The rectangles come from the list's own painting geometry, in viewport coordinates. An
        // empty one means the button was not drawn, and the point would then hit something else,
        // so this is checked before the tap.
        const QRect drawn = caption == u"Continue" ? list->quickButtonRect(u"goal:1"_qs, u"continue"_qs)
                                                   : list->actionButtonRect(u"goal:1"_qs, caption);
        QVERIFY2(!drawn.isEmpty(), qPrintable(caption));
        const QPoint at = list->viewport()->mapTo(&window, drawn.center());
        const QByteArray frame = tapOn(how, caption, at);
        const QString refusal = refusalOf(frame, &window);
        // Two answers are accepted. The place can be refused as doing more than showing, or a
        // painted caption can be unknown to a search by text. Any other answer, "(done)" above
        // all, fails with the text it gave.
        QVERIFY2(refusal == liveReach::notShowingText() || refusal.startsWith(u"no element with text"_qs),
                 qPrintable(refusal));
        QCoreApplication::processEvents();
        // The selection is counted too: a tap on a painted button must not fall through to the row
        // beneath it either.
        QCOMPARE(acted.size(), 0);
        QCOMPARE(chose.size(), 0);
        QCOMPARE(picked.size(), 0);
        // The row's title, where no button stands, selects the row.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // Thirty pixels in and twelve down from the row's corner lies on the title, away from the
        // buttons on the row.
        const QPoint title = list->viewport()->mapTo(&window, QPoint(row.left() + 30, row.top() + 12));
        // The counterpart to the refusal above: same list, same window, another point. It shows
        // that the button was refused for what it does and not because the whole list is out of
        // reach.
        QCOMPARE(refusalOf(
                     QJsonDocument(QJsonObject{{u"kind"_qs, u"tap"_qs},
                                               {u"target"_qs, QJsonObject{{u"x"_qs, title.x()}, {u"y"_qs, title.y()}}}})
                         .toJson(QJsonDocument::Compact),
                     &window),
                 u"(done)"_qs);
        // Waits for the selection, since it may arrive after the action has reported its end. The
        // action spy is read afterwards, when a press that also ran a button would have been
        // counted.
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(acted.size(), 0);
    }

    // Every list whose press (a click on a row, away from the buttons it paints) does more than
    // select or open a page inside the window is out of reach, by its row's text and at its point,
    // though a list it derives from selects: the same press by hand does what it does.
    void aListWhosePressDoesMoreThanSelectIsOutOfReach_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("how");
        const QList<std::pair<const char*, const char*>> rows{{"security", "Firewall"},
                                                              {"security", "Disk Encryption"},
                                                              {"security", "Secure Boot and AppArmor"},
                                                              {"choices", "Atlas"},
                                                              {"free picks", "Build files of atlas"}};
        // Five titles by two ways give ten rows. The three security titles are separate cases
        // because each opens a setting of its own.
        for (const char* how : {"text", "point"}) {
            for (const auto& [list, title] : rows)
                QTest::addRow("%s: %s by %s", list, title, how)
                    << QString::fromLatin1(list) << QString::fromLatin1(title) << QString::fromLatin1(how);
        }
    }
    void aListWhosePressDoesMoreThanSelectIsOutOfReach()
    {
        QFETCH(QString, list);
        QFETCH(QString, title);
        QFETCH(QString, how);
        ActingList made;
        if (list == u"security")
            makeSecurityRows(made);
        else if (list == u"choices")
            makeChoices(made);
        else
            makeFreePicks(made);
        // A make function that gave up on a failed wait returns here with no list. This check ends
        // the test before the null pointer is used.
        QVERIFY(made.list);
        // The list has no parent and so is its own window, which is why points are mapped to the
        // list and the action is performed on it.
        RowListView& rows = *made.list;
        rows.resize(600, 900);
        rows.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rows));
        QModelIndex index;
        // Finds the row by the title it displays, so the test does not depend on the order in
        // which a feature lists its rows or on headings between them.
        for (int row = 0; row < rows.model()->rowCount(); ++row) {
            if (rows.model()->index(row, 0).data(Qt::DisplayRole).toString() == title)
                index = rows.model()->index(row, 0);
        }
        QVERIFY2(index.isValid(), qPrintable(title));
        const QRect drawn = rows.visualRect(index);
        const QPoint onTitle(drawn.left() + 40, drawn.top() + 12);
        // The same spot in two systems: `at` is in window coordinates for the live action,
        // `onTitle` in viewport coordinates for the click by hand. Swapping them would miss the
        // row as soon as the viewport is offset inside the list.
        const QPoint at = rows.viewport()->mapTo(&rows, onTitle);
        const QByteArray frame = tapOn(how, title, at);
        QCOMPARE(refusalOf(frame, &rows), liveReach::notShowingText());
        QCoreApplication::processEvents();
        // Checked before the click by hand, which writes to the same list of effects. After that
        // click the two could no longer be told apart.
        QCOMPARE(made.effects, QStringList());
        // By hand, the press at that point does what the list's press does.
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, onTitle);
        // Proves that the point was worth refusing. If it lay beside the row, the tap would have
        // had no effect either, and the empty list above would say nothing. Exactly one effect is
        // expected, so the refused tap must not have left a late one.
        QTRY_COMPARE(made.effects.size(), 1);
    }

    // A back that only leaves the page, by its caption, by point and as the live link's back:
    // pressed from afar, it changes the page shown and nothing else (no setting, nothing opened
    // on the desktop).
    void backsThatOnlyLeaveThePageArePressed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name"); // one of the control's names, to find it by
        // Two pages by three ways give six rows. In the "back" rows the action carries no target,
        // and the name only serves to find the button whose presence and text are checked.
        for (const char* how : {"text", "point", "back"}) {
            QTest::addRow("the wide page's back by %s", how) << "wide header" << how << "Back to the list";
            QTest::addRow("the mail to-dos' Back to Mail by %s", how) << "mail to-dos" << how << "Back to Mail";
        }
    }
    void backsThatOnlyLeaveThePageArePressed()
    {
        QFETCH(QString, page);
        QFETCH(QString, how);
        QFETCH(QString, name);
        test::AssembledFeatures assembled;
        QStringList opened;
        assembled.store.setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        std::unique_ptr<QWidget> made;
        if (page == u"wide header") {
            auto header = std::make_unique<WidePageHeader>(assembled.store);
            // Fills the header with a list to return to and an item, so that its back button has a
            // destination and a caption.
            header->show(MainList::Alle, u"web:https://example.org/"_qs, u"Example"_qs);
            made = std::move(header);
        } else {
            made = std::make_unique<MailTodoReviewPage>(assembled.store, assembled.store.slice<MailStore>());
        }
        showExposed(*made);
        // Sets a selection that the back has to clear. The expected end state is no selection at
        // all, so without this step the test could pass without the press having done anything.
        assembled.store.setMainSelection(u"web:https://example.org/"_qs);
        QWidget* control = controlNamed(*made, name);
        QVERIFY2(control, qPrintable(name));
        const auto* button = qobject_cast<QAbstractButton*>(control);
        // A tap by text needs a caption to aim at, so an icon without text fails here. An
        // ampersand in a button's text marks the shortcut letter and is not displayed, which is
        // why it is removed before the caption is sent.
        QVERIFY(button && !button->text().isEmpty());
        const WibbeltConfig before = assembled.store.state().config;
        // By text, the caption the button shows (the wide page's back names the list it returns to).
        QCOMPARE(refusalOf(actionOn(how, QString(button->text()).remove(u'&'), {}, control), made.get()), u"(done)"_qs);
        // Both pages are left in the same way, by clearing the store's main selection, and the
        // wait allows for a change that comes after the press was reported done.
        QTRY_COMPARE(assembled.store.state().mainSelection, std::optional<QString>());
        QVERIFY(assembled.store.state().config == before);
        QCOMPARE(opened, QStringList());
    }

    // The project table's rows select; no point of a row's Open cell (Files, Terminal, VS Code,
    // Retire) opens anything from afar, and what is refused there is refused as doing more than
    // showing, not by one of the cell's words.
    void noPointOfTheOpenCellIsPressedFromAfar()
    {
        test::StoreFixture stores;
        stores.watch(stores.repositories(u"watch"_qs, {u"atlas"_qs}));
        // The folder reaches the state only after the watch has been processed. The count is given
        // as std::size_t because QCOMPARE wants both sides to have the same type.
        QTRY_COMPARE(stores.store().state().cachedFolders.size(), std::size_t(1));
        const FolderCache cached = stores.store().state().cachedFolders.front();
        PriorityProject project;
        project.id = cached.id;
        // The project takes its id, name and path from the cached folder, so the row stands for a
        // repository that exists on disk and in the store.
        project.name = cached.displayName;
        project.path = cached.path;
        QStringList asked;
        stores.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&asked));
        RowHooks hooks;
        // Writes to the same list as the desktop opener, with a prefix to tell them apart in a
        // failure. One empty list at the end then covers both opening something outside and
        // opening the project page.
        hooks.showProject = [&asked](const QUuid& id) { asked << u"project "_qs + RowPayload::ofId(id); };
        ProjectTableView table;
        table.resize(1200, 400);
        connectRowActions(table, std::make_shared<RowActions>(stores.store(), tableRows(table.tableModel()), hooks));
        table.tableModel().setRows({TableRow::local(project)}, TableLookups());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The cell is found by its column and not by a fixed offset, so the test follows when the
        // table's layout changes. An empty rectangle would leave the loop below without a single
        // point.
        const QRect cell = table.visualRect(table.model()->index(0, int(TableColumn::Actions)));
        QVERIFY(!cell.isEmpty());
        int refused = 0;
        // Walks the middle line of the cell in steps of three pixels, narrow enough to land on
        // each button and in the gaps between them. A cell 160 pixels wide is tapped at 53 points.
        for (int x = cell.left() + 1; x < cell.right(); x += 3) {
            const QPoint at = table.viewport()->mapTo(&table, QPoint(x, cell.center().y()));
            const QByteArray frame = QJsonDocument(
                                         QJsonObject{{u"kind"_qs, u"tap"_qs},
                                                     {u"target"_qs, QJsonObject{{u"x"_qs, at.x()}, {u"y"_qs, at.y()}}}})
                                         .toJson(QJsonDocument::Compact);
            const QString answer = refusalOf(frame, &table);
            // A gap between buttons belongs to the row and may be pressed, since that only
            // selects, so "(done)" is allowed. A refusal must have the wording for doing more than
            // showing: one caused by a word such as Retire would depend on the caption.
            QVERIFY2(answer == u"(done)" || answer == liveReach::notShowingText(), qPrintable(answer));
            // Counts only the refusals. Together with the check after the loop this rules out a
            // run in which all points hit gaps and the buttons were never tried.
            refused += answer == u"(done)" ? 0 : 1;
        }
        QCoreApplication::processEvents();
        QVERIFY(refused > 0); // the cell's buttons stood under some of the points
        // This is what gives the accepted "(done)" answers their meaning: wherever a point was
        // pressed, neither the desktop nor the project hook was called, even after the pending
        // events ran.
        QCOMPARE(asked, QStringList());
    }
};

// Qt Test runs the private slots and pairs each test with the slot of the same name ending in
// _data, so both must be renamed together. The class with Q_OBJECT is defined in a .cpp file, so
// its generated moc code has to be included below, after the class.
TAVRIN_TEST(LiveReachAreasTest)
#include "LiveReachAreasTest.moc"
