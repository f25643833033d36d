/*
 * Shows one callout with the actions it allows, and follows the stores in place. refresh() looks
 * the callout up by its id and puts either the callout's frame or a "Deleted." page into m_frame.
 * For a callout, showFind() then fills a column of slots, giving each a key made from what that
 * part shows, so that a part is rebuilt only when its key differs. Most buttons write to the
 * callout store, whose signals lead back to refresh(). The delete question is state of the page
 * itself and therefore calls refresh() directly.
 */
#include "Tavrin/Callouts/Views/CalloutPage.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutAnswers.h"
#include "Tavrin/Callouts/CalloutPageText.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/Views/AssignPicker.h"
#include "Tavrin/Callouts/Views/CalloutPhoto.h"
#include "Tavrin/Callouts/Views/LinkTextSection.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QImageReader>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace tavrin {

namespace {

// Builds a heading with its text below, and a closing line when leftOutLine() returns one for this
// body. The box is created without a parent; the layout it is added to takes it over.
QWidget* textSection(const QString& heading, const QString& body, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(heading));
    column->addWidget(prose(CalloutText::pageWords(body)));
    if (const std::optional<QString> leftOut = CalloutText::leftOutLine(body))
        column->addWidget(new PageLine({*leftOut}));
    return box;
}

// The button is also the context object of the connection, so the handler ends with the button
// when its row is rebuilt.
LinkButton* action(FlowLayout* row, const QString& caption, const QString& name, std::function<void()> perform)
{
    auto* button = new LinkButton(caption, 13);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, button, std::move(perform));
    row->addWidget(button);
    return button;
}

// The pointer leads into the given vector and is valid only until that vector changes, so callers
// look the callout up afresh instead of keeping it. Null means no callout has this id, which
// refresh() shows as deleted.
const Find* findIn(const std::vector<Find>& finds, const QUuid& id)
{
    const auto found = std::find_if(finds.begin(), finds.end(), [&id](const Find& find) { return find.id == id; });
    return found == finds.end() ? nullptr : &*found;
}

// The set-up has ended without a provider: nothing will prepare a callout.
bool noProvider(const WibbeltStore& store)
{
    // While the set-up still runs this is false even though no provider is there yet, so the hint
    // does not speak of a missing provider too early.
    return store.providerSettled() && !store.aiProvider();
}

} // namespace

CalloutPage::CalloutPage(WibbeltStore& store, QUuid id, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_id(id),
      m_startAgent([&store](const QString& path, const QString& prompt) {
          store.desktop().startAgent(path, prompt, QStringLiteral("claude"));
      }),
      m_frame(new PartSlot(this))
{
    setObjectName(QStringLiteral("calloutPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::calloutsChanged, this, &CalloutPage::refresh);
    connect(&callouts, &CalloutStore::paraChanged, this, &CalloutPage::refresh);
    connect(&store, &WibbeltStore::projectsChanged, this, &CalloutPage::projectsChanged);
    // The provider has a part in the answer button's tooltip and in the preparing hint, so its
    // change needs a refresh although no callout changed.
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Provider))
            refresh();
    });
    refresh();
}

// Only the project it belongs to and those it also fits (known by name) show here.
void CalloutPage::projectsChanged(const ProjectRows& rows)
{
    const Find* find = findIn(m_store.slice<CalloutStore>().finds(), m_id);
    // Related projects are known by name, not by path, so touchesPath() cannot test them and one
    // related entry is enough to refresh on every project change. A callout with neither project
    // nor related entries reacts only when rows.all is set.
    if (find && ((find->project && rows.touchesPath(*find->project)) || !find->related.empty() || rows.all))
        refresh();
}

void CalloutPage::refresh()
{
    const Find* find = findIn(m_store.slice<CalloutStore>().finds(), m_id);
    // The key has just two values, so the frame and its slots stay while the callout exists,
    // however often its content changes. This step has to come before showFind(), because
    // findFrame() creates the slots and m_page that showFind() writes to.
    bool changed = m_frame->put(find ? QStringLiteral("callout") : QStringLiteral("gone"), [this, find]() -> QWidget* {
        if (find)
            return findFrame();
        auto* said = prose(QStringLiteral("Deleted."));
        said->setObjectName(QStringLiteral("calloutDeleted"));
        return PartSlot::atTop(new DetailPage({}, QStringLiteral("Callout"), std::nullopt, said));
    });
    // showFind() stands to the left of || so that it runs even when the frame was just exchanged.
    // The other way round, a new frame would set changed to true and its slots would stay empty.
    if (find)
        changed = showFind(*find) || changed;
    if (changed)
        Q_EMIT updated();
}

// Creates the column with one empty slot for each Part. The slots are indexed by the enum's
// values, so the order of the enum is the order on the page.
QWidget* CalloutPage::findFrame()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    // Slots of an earlier frame must go from the list, or the index in showFind() would still
    // reach those instead of the new ones.
    m_parts.clear();
    for (int part = 0; part < partCount; ++part) {
        m_parts.emplace_back(new PartSlot);
        column->addWidget(m_parts.back());
    }
    // Forgetting the callout last shown makes showFind() count a new revision for the new slots.
    m_shown.reset();
    m_page = new DetailPage(QString(), QString(), std::nullopt, content);
    return PartSlot::atTop(m_page);
}

bool CalloutPage::showFind(const Find& find)
{
    // The revision stands for the whole content of the callout in the keys below. At revision 4, a
    // refresh with an equal callout keeps the key "4" and with it the body; an edited title raises
    // it to 5, and the parts keyed by it are built anew.
    if (m_shown != find) {
        m_shown = find;
        ++m_revision;
    }
    const QDateTime now = m_store.now();
    const QString revision = QString::number(m_revision);
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    // The line depends on the current time as well as on the callout, so it is set on every pass
    // instead of being tied to the revision. In this and the next calls the setter comes before
    // ||, since short-circuiting would otherwise skip the later ones after a first change.
    bool changed = m_page->setWhen(PlatformText::shown(CalloutPageText::whenLine(find, now)));
    changed = m_page->setTitle(CalloutText::rowWords(find.title.value_or(find.rawValue))) || changed;
    changed = m_page->setMeta(CalloutPageText::metaLine(find)) || changed;
    const bool web = CalloutAnswers::answerUsesWeb(find, m_store.aiProvider().get());
    // Several builders passed in here capture locals of showFind() by reference and are valid only
    // during this call. Handlers that run on a later click must copy what they need, as the mail
    // line does with its route.
    const auto put = [this, &changed](Part part, const QString& key, const std::function<QWidget*()>& make) {
        changed = m_parts[size_t(part)]->put(key, make) || changed;
    };
    // The delete question and the use of the web can change while the callout stays the same, so
    // both belong in the key. At revision 4 with the question open and no web use the key is
    // "4|10"; after Keep it is "4|00".
    put(Part::actions, revision + u'|' + QString::number(m_confirmingDelete) + QString::number(web),
        [this, &find] { return actions(find); });
    const std::optional<QString> mail = CalloutPageText::mailRoute(find);
    put(Part::mail, mail.value_or(QString()), [&mail]() -> QWidget* {
        if (!mail)
            return nullptr;
        return new PageLine({QStringLiteral("From a mail. Third-party text."), std::nullopt, false,
                             QStringLiteral("Open This Mail"),
                             [route = *mail] { MainWindow::show(MainList::Mail, route); }});
    });
    // Names in the book or the project list can change without the callout, so the key holds the
    // displayed texts and not the revision. The last entry, "1" or "0", covers the button back to
    // the inbox, which the texts would not reveal.
    const QStringList belongs{CalloutPageText::belongsTo(find, m_store.state().cachedFolders, callouts.para().book()),
                              CalloutPageText::assignedNote(find).value_or(QString()),
                              QString::number((find.project || find.area) && !find.isClosed())};
    put(Part::belongsTo, belongs.join(u'|'), [this, &find] { return belongsTo(find); });
    put(Part::body, revision, [this, &find] { return body(find); });
    // Keyed by the raw value alone, the section survives other changes to the callout, such as a
    // new title or answer.
    put(Part::linkText, find.kind == Find::Kind::Text ? QString() : find.rawValue, [this, &find]() -> QWidget* {
        return find.kind == Find::Kind::Text ? nullptr : new LinkTextSection(m_store, find.id, find.rawValue);
    });
    // The id to open is part of the key because a project can turn up among the steering items
    // later, and its line then needs the Open button.
    QStringList related;
    for (const auto& [project, why, opens] : relatedLines(find))
        related << project << why << opens.toString();
    put(Part::related, related.join(u'|'), [this, &find] { return this->related(find); });
    // The hint depends on the time, the provider and a failed preparation as well as on the
    // callout, so its own text serves as the key.
    const std::optional<QString> hint = CalloutPageText::preparingHint(
        find, now, noProvider(m_store), m_store.slice<CalloutStore>().capture().preparationFailure(find.id));
    put(Part::hint, hint.value_or(QString()), [&hint]() -> QWidget* {
        if (!hint)
            return nullptr;
        auto* label = prose(*hint);
        label->setObjectName(QStringLiteral("calloutPreparing"));
        return label;
    });
    return changed;
}

QWidget* CalloutPage::body(const Find& find)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    // Text equal to the raw value is left out, since "As Said" at the end shows it already.
    if (find.text && *find.text != find.rawValue)
        column->addWidget(textSection(QStringLiteral("Text"), *find.text, QStringLiteral("calloutText")));
    // The optional can hold an empty string, which would leave a heading with nothing under it;
    // the same goes for the use and the answer below.
    if (find.summary && !find.summary->isEmpty())
        column->addWidget(textSection(find.isResource() ? QStringLiteral("What It Is") : QStringLiteral("Description"),
                                      *find.summary, QStringLiteral("calloutSummary")));
    if (find.whatFor && !find.whatFor->isEmpty())
        column->addWidget(
            textSection(QStringLiteral("What You Could Use It For"), *find.whatFor, QStringLiteral("calloutWhatFor")));
    if (find.takenBy && !find.isClosed())
        column->addWidget(new PageLine({QStringLiteral("In progress: ") + *find.takenBy}));
    if (find.answer && !find.answer->isEmpty())
        column->addWidget(textSection(find.isClosed() ? QStringLiteral("Result") : QStringLiteral("Answer"),
                                      *find.answer, QStringLiteral("calloutAnswer")));
    // Auto-transform applies the orientation stored in the image file, without which a photo taken
    // upright could lie on its side. A file that is missing or cannot be read gives a null image,
    // and the page goes on without a photo.
    if (find.photoPath) {
        QImageReader reader(*find.photoPath);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            column->addWidget(new CalloutPhoto(image));
    }
    // A place without a name shows its coordinates to four decimals: latitude 48.13743 and
    // longitude 11.57549 become "48.1374, 11.5755".
    if (find.place) {
        const QString where = find.place->name.value_or(
            QString::asprintf("%.4f, %.4f", find.place->latitude, find.place->longitude));
        column->addWidget(new PageLine({where, std::nullopt, false, QStringLiteral("Thought Map"),
                                        [] { MainWindow::showTool(MainTool::Karte); }}));
    }
    column->addWidget(textSection(QStringLiteral("As Said"), find.rawValue, QStringLiteral("calloutAsSaid")));
    return page;
}

// Serves both the key in showFind() and the block built by related(), so the two agree on what is
// shown. An entry is matched to a steering item by its exact name, and the first match supplies
// the id. Without a match, or without a steering reading, the id stays null and the entry is
// listed without a way to open it.
std::vector<CalloutPage::RelatedLine> CalloutPage::relatedLines(const Find& find) const
{
    std::vector<RelatedLine> lines;
    const SteeringReading* steering = find.related.empty() ? nullptr : ProjectReadModel::find<SteeringReading>(m_store);
    for (const Find::Related& entry : find.related) {
        RelatedLine line{entry.project, entry.why, {}};
        if (steering) {
            const auto& rows = steering->steeringItems();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&entry](const SteeringItem& item) { return item.name == entry.project; });
            if (row != rows.end())
                line.opens = row->id;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

QWidget* CalloutPage::related(const Find& find)
{
    const std::vector<RelatedLine> entries = relatedLines(find);
    // No entries means no widget at all, so the heading never stands alone.
    if (entries.empty())
        return nullptr;
    auto* related = new QWidget;
    auto* lines = new QVBoxLayout(related);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(new PageHeading(QStringLiteral("Also Fits")));
    lines->addSpacing(4);
    for (const RelatedLine& entry : entries) {
        PageLine::Content line{entry.project, entry.why};
        if (!entry.opens.isNull()) {
            line.action = QStringLiteral("Open");
            line.perform = [this, id = entry.opens] { m_store.setMainSelection(id.toString(QUuid::WithoutBraces)); };
        }
        lines->addWidget(new PageLine(std::move(line)));
    }
    return related;
}

QWidget* CalloutPage::actions(const Find& find)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("calloutActions"));
    // The row wraps at a narrow window rather than pushing the page sideways.
    auto* row = new FlowLayout(16, box);
    row->setContentsMargins(0, 0, 0, 0);
    // The handlers run long after this call, while `find` refers to an entry in the store's list
    // that may have moved or gone by then. They therefore take the id by value.
    const QUuid id = find.id;
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    CalloutActions& store = callouts.actions();
    if (find.isResource()) {
        action(row, QStringLiteral("Open"), QStringLiteral("calloutOpen"), [&store, id] { store.openFind(id); });
        action(row, QStringLiteral("Copy"), QStringLiteral("calloutCopy"), [&store, id] { store.copyFindLink(id); });
    }
    auto* type = new QToolButton;
    type->setObjectName(QStringLiteral("calloutType"));
    type->setText(QStringLiteral("Type"));
    type->setAutoRaise(true);
    type->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership; the parent given here is what deletes the menu together
    // with the button.
    auto* menu = new QMenu(type);
    const QColor ink = palette().color(QPalette::ButtonText);
    // The entries come from the enum's table, so a type added there appears in the menu without a
    // change here.
    for (const auto& [value, raw] : EnumText<ZurufType>::values) {
        const QIcon symbol(Icons::pixmap(CalloutText::typeSymbol(value), 16, ink, devicePixelRatioF()));
        // The init-capture `value = value` makes a copy under a name of its own, as C++ before
        // C++20 does not let a lambda capture a structured binding directly.
        menu->addAction(symbol, CalloutText::typeLabel(value), type,
                        [&callouts, id, value = value] { callouts.changes().setZurufType(id, value); });
    }
    type->setMenu(menu);
    row->addWidget(type);
    action(row, find.title ? QStringLiteral("Prepare Again") : QStringLiteral("Prepare"),
           QStringLiteral("calloutPrepare"), [&store, id] { store.reanalyzeFind(id); });
    if (find.type == ZurufType::Frage || find.type == ZurufType::Auftrag) {
        LinkButton* answer = action(row, find.answer ? QStringLiteral("Answer Again") : QStringLiteral("Answer"),
                                    QStringLiteral("calloutAnswerButton"),
                                    [&callouts, id] { callouts.answerZuruf(id, true); });
        // This is the same test that puts the web flag into the key in showFind(), so the tooltip
        // is renewed when a change of provider alters its result.
        answer->setToolTip(CalloutAnswers::answerUsesWeb(find, m_store.aiProvider().get())
                               ? QStringLiteral("Task without a project: a web search with only what you said — no "
                                                "project knowledge goes along")
                               : QStringLiteral("Answer from the project state — no tools, the repo stays untouched"));
    }
    if (find.isClosed()) {
        action(row, QStringLiteral("Reopen"), QStringLiteral("calloutReopen"),
               [&callouts, id] { callouts.changes().reopenZuruf(id); });
    } else {
        // A closed callout offers only Reopen in place of these. Later is limited to resources,
        // whereas Done and the archive button stand for every open callout.
        if (find.isResource())
            action(row, QStringLiteral("Later (7 Days)"), QStringLiteral("calloutLater"),
                   [&store, id] { store.snoozeFind(id); });
        action(row, QStringLiteral("Done"), QStringLiteral("calloutDone"), [&store, id] { store.markFindDone(id); });
        // Both captions lead to the same archiveZuruf() call; only the wording depends on whether
        // the callout is still in the inbox.
        action(row, find.inEingang() ? QStringLiteral("Discard") : QStringLiteral("Archive"),
               QStringLiteral("calloutArchive"), [&callouts, id] { callouts.changes().archiveZuruf(id); });
    }
    if (find.project && !find.isClosed()) {
        // Path and prompt are fixed when the button is built. A changed callout raises the
        // revision, which rebuilds the row and so renews them.
        LinkButton* agent = action(row, QStringLiteral("To Claude Code"), QStringLiteral("calloutToAgent"),
                                   [this, path = *find.project, prompt = CalloutPageText::handoffPrompt(find)] {
                                       m_startAgent(path, prompt);
                                   });
        agent->setToolTip(
            QStringLiteral("Opens Claude Code in the terminal in this project, with the callout as its task"));
    }
    // Deleting takes two clicks: the single Delete button gives way to the question with Delete
    // and Keep. Keep has to call refresh() itself, because no store signal announces a change of
    // the flag.
    if (m_confirmingDelete) {
        auto* ask = new KitLabel(QStringLiteral("Delete for good?"));
        ask->points(13).tone(KitLabel::Tone::secondary);
        row->addWidget(ask);
        action(row, QStringLiteral("Delete"), QStringLiteral("calloutDeleteConfirm"), [this] { deleteNow(); });
        action(row, QStringLiteral("Keep"), QStringLiteral("calloutDeleteKeep"), [this] {
            m_confirmingDelete = false;
            refresh();
        });
    } else {
        action(row, QStringLiteral("Delete"), QStringLiteral("calloutDelete"), [this] { askDelete(); });
    }
    return box;
}

QWidget* CalloutPage::belongsTo(const Find& find)
{
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("calloutBelongsTo"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageHeading(QStringLiteral("Belongs To")));
    column->addSpacing(4);
    // The whole block is handed over as the anchor, so the picker lines up with the block's edge
    // rather than with the button.
    column->addWidget(new PageLine(
        {CalloutPageText::belongsTo(find, m_store.state().cachedFolders, callouts.para().book()),
         CalloutPageText::assignedNote(find), false, QStringLiteral("Change…"), [this, box] { openPicker(box); }}));
    // A callout without project and area has nothing to undo here, and a closed one has to be
    // reopened before it can go back.
    if ((find.project || find.area) && !find.isClosed()) {
        column->addSpacing(6);
        auto* back = new LinkButton(QStringLiteral("Back to the Inbox"), 12);
        back->setObjectName(QStringLiteral("calloutBackToInbox"));
        connect(back, &QPushButton::clicked, this, [&callouts, id = find.id] {
            // The condition above accepts either field, so both are cleared; one left behind would
            // keep the callout assigned. assignedBy is set in the same change, so the store never
            // holds the cleared assignment with its former origin.
            callouts.changes().change(id, [](Find& changed) {
                changed.project.reset();
                changed.area.reset();
                changed.assignedBy = Find::Assignment::Du;
            });
        });
        column->addWidget(back, 0, Qt::AlignLeft);
    }
    return box;
}

void CalloutPage::openPicker(QWidget* anchor)
{
    // A popup under the block's right edge; it closes after a choice or a click elsewhere.
    auto* picker = new AssignPicker(m_store, m_id, {}, anchor);
    picker->setWindowFlags(Qt::Popup);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The picker is a child of the block it hangs from and can be deleted along with it. The
    // guarded pointer then turns null and the callback does nothing. It can be made only once the
    // picker exists, hence setDone() rather than the constructor's argument.
    QPointer<AssignPicker> held(picker);
    picker->setDone([held] {
        if (held)
            held->close();
    });
    // The size has to be settled before the position is worked out, since the width enters into
    // it. Under a block 700 wide, the 300 wide picker starts at 400 and ends at the right edge;
    // under one 250 wide, -50 is raised to 0 and it starts at the left edge.
    picker->adjustSize();
    picker->move(anchor->mapToGlobal(QPoint(std::max(0, anchor->width() - picker->width()), anchor->height())));
    picker->show();
    m_picker = picker;
}

// Only brings up the question; the callout stays untouched until deleteNow(). The flag is part of
// the key for the actions, so the refresh rebuilds that row.
void CalloutPage::askDelete()
{
    m_confirmingDelete = true;
    refresh();
}

void CalloutPage::deleteNow()
{
    // Withdrawn before the other steps, so that a refresh they bring about no longer draws the
    // question.
    m_confirmingDelete = false;
    // The detail column empties before the callout is removed.
    m_store.setMainSelection(std::nullopt);
    m_store.slice<CalloutStore>().actions().deleteFind(m_id); // runs on by itself
}

} // namespace tavrin
