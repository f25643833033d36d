/*
 * Puts a capture field above the list of waiting callouts. Typed words go from send() through the
 * routing into the storeTyped coroutine, which reports to captureEnded(); that clears the field
 * and selects the new callout, or keeps the words and says why. The rows are rebuilt whole from
 * the store by refresh() when callouts, areas or projects change, while a mere navigation just
 * moves the selection.
 */
#include "Tavrin/Callouts/Views/InboxList.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/InboxSections.h"
#include "Tavrin/Callouts/Views/InboxRows.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace tavrin {

namespace {

// Spaces and tabs alone are no words; a line break is (the capture then stores nothing).
bool hasWords(const QString& typed)
{
    return std::any_of(typed.begin(), typed.end(), [](QChar letter) { return letter != u' ' && letter != u'\t'; });
}

// The coroutine outlives the call that started it, so it takes the callout and the words by value.
// The list may be deleted during the wait, hence the QPointer checked afterwards; the store is
// held by reference and has to last until the end.
QCoro::Task<> storeTyped(QPointer<InboxList> inbox, CalloutStore& callouts, Find find, QString typed)
{
    QCoro::Task<std::optional<QUuid>> storing = callouts.capture().storeOrBringBackUp(std::move(find));
    const std::optional<QUuid> stored = co_await storing;
    if (inbox)
        inbox->captureEnded(typed, stored ? CalloutText::route(*stored) : QString(), stored.has_value());
}

} // namespace

InboxList::InboxList(WibbeltStore& store, QWidget* parent)
    : SelectingList(store, parent),
      m_store(store),
      m_field(new GrowingTextField(QStringLiteral("What came to mind? “Idea for QVN: …”"),
                                   GrowingTextField::Enter::submits)),
      m_capture(new QPushButton(QStringLiteral("Capture"))),
      m_status(new QLabel)
{
    setObjectName(QStringLiteral("inboxList"));
    m_field->setObjectName(QStringLiteral("inboxDraft"));
    m_capture->setObjectName(QStringLiteral("inboxCapture"));
    // textChanged has not fired for the empty field yet, so the starting state is set here.
    m_capture->setEnabled(false);
    m_status->setObjectName(QStringLiteral("inboxStatus"));
    m_status->setWordWrap(true);
    m_status->hide();

    auto* header = new QWidget;
    liveReachArea::commitsAtOnce(header); // what is captured becomes a callout at once
    auto* capture = new QHBoxLayout;
    capture->setContentsMargins(0, 0, 0, 0);
    capture->setSpacing(8);
    capture->addWidget(m_field, 1, Qt::AlignVCenter);
    capture->addWidget(m_capture, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(8, 0, 8, 10);
    column->setSpacing(4);
    column->addLayout(capture);
    column->addWidget(m_status);
    setHeader(header); // the rows move down as the field grows

    connect(m_field, &GrowingTextField::textChanged, this, &InboxList::draftChanged);
    connect(m_field, &GrowingTextField::submitted, this, &InboxList::send);
    connect(m_capture, &QPushButton::clicked, this, &InboxList::send);
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::calloutsChanged, this, &InboxList::refresh);
    connect(&callouts, &CalloutStore::paraChanged, this, &InboxList::refresh);
    connect(&store, &WibbeltStore::changed, this, &InboxList::storeChanged);
    refresh();
    markRowsShowOnly(); // a row shows its callout
}

void InboxList::draftChanged()
{
    // This gates the button alone; the field's submitted signal goes straight to send(), which has
    // to cope with blank words itself.
    m_capture->setEnabled(hasWords(m_field->text()));
}

void InboxList::send()
{
    // Kept exactly as typed, untrimmed, because captureEnded() compares it with the field later.
    const QString typed = m_field->text();
    // Refused before anything reads the words; they stay in the field.
    if (!handedText::fits(typed)) {
        showStatus(statusText::failure(CalloutText::notCapturedTooLong(typed)
                                       + QStringLiteral(". Your words are still here.")));
        return;
    }
    CalloutDraft draft;
    draft.text = typed.trimmed();
    draft.capturedAt = m_store.now();
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    // A lone line break enables the button but trims to nothing, so the routing is not asked about
    // it.
    const std::optional<Find> prepared = draft.text.isEmpty() ? std::nullopt : callouts.routing().prepareZuruf(draft);
    if (!prepared) {
        m_field->clear(); // blank words: nothing to keep
        return;
    }
    // Shown before the coroutine starts: it runs at once up to its first real wait and could
    // already finish inside the call, and this line would then overwrite its result.
    showStatus(QStringLiteral("Capturing …"));
    storeTyped(this, callouts, *prepared, typed); // runs on by itself
}

// `typed` is the field's text as it was sent. If "Buy milk" was sent and the field now reads "Buy
// milk and eggs", the field is left whole. On failure neither the field nor the selection is
// touched.
void InboxList::captureEnded(const QString& typed, const QString& route, bool stored)
{
    if (!stored) {
        // The store has reported the refusal; this line stands by the words kept in the field.
        showStatus(statusText::failure(
            QStringLiteral("Not captured: the callout database refused it. Your words are still here.")));
        return;
    }
    showStatus({});
    // Words typed meanwhile belong to the next callout.
    if (m_field->text() == typed)
        m_field->clear();
    m_store.setMainSelection(route);
}

void InboxList::refresh()
{
    const CalloutStore& callouts = m_store.slice<CalloutStore>();
    const InboxSections sections = InboxSections::from(callouts.finds(), callouts.eingangZurufe());
    // A project takes precedence, and areas are searched only for a callout without one. An area
    // id that the book does not hold gives no place.
    const auto placeOf = [&callouts](const Find& find) -> std::optional<QString> {
        if (find.project)
            return callouts.routing().projectName(find.project);
        for (const ParaBook::Area& area : callouts.para().book().areas) {
            if (find.area && area.id == *find.area)
                return area.name;
        }
        return std::nullopt;
    };
    const auto notPrepared = [&callouts](const Find& find) {
        return callouts.capture().preparationFailure(find.id).has_value();
    };
    rows().setRows(InboxRows::rows(sections, placeOf, m_store.now(), notPrepared, callouts.list().readProblem()));
    setFirstRoute(sections.firstRoute);
    // Comes after the rows and the first route are replaced, so the selection is looked for among
    // the current rows.
    showSelection(m_store.state().mainSelection);
}

void InboxList::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    // Showing or hiding the status line changes the header's height, so the header is placed
    // again.
    placeHeader();
}

void InboxList::storeChanged(StoreAspects aspects)
{
    // refresh() applies the selection too, so when both aspects arrive together the navigation
    // branch is not needed.
    if (aspects.testFlag(StoreAspect::Projects))
        refresh();
    else if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
