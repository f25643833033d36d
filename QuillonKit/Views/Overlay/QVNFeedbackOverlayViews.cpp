// The kit's own views in the overlay's sheet slots.

#include "QuillonKit/KitThread.h"
#include "QuillonKit/Live/QVNLiveNote.h"
#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/QVNDailyBriefingView.h"
#include "QuillonKit/Views/Overlay/QVNFeedbackOverlay.h"
#include "QuillonKit/Views/Overlay/QVNLiveNoteSheet.h"
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"
#include "QuillonKit/Views/Overlay/QVNMyMoneyView.h"
#include "QuillonKit/Views/Overlay/QVNNotificationsView.h"
#include "QuillonKit/Views/Overlay/QVNOverlaySheets.h"
#include "QuillonKit/Views/Overlay/QVNRetestQueueView.h"
#include "QuillonKit/Views/Overlay/QVNSessionDetailsView.h"
#include "QuillonKit/Views/Overlay/QVNTaskTrackingPanel.h"
#include "QuillonKit/Views/Overlay/QVNTesterDashboardView.h"
#include "QuillonKit/Views/Overlay/QVNWidgetTour.h"
#include "QuillonKit/Views/QVNBugReportPresenter.h"
#include "QuillonKit/Views/QVNFeedbackSheet.h"
#include "QuillonKit/Views/QVNVoiceBugPresenter.h"

#include <QDateTime>
#include <QPointer>

namespace tavrin::quillon {

namespace {

// The tester's money for the briefing; nothing without a started kit or when the call fails.
QCoro::Task<std::optional<QVNMoney>> moneyOfKit(KitSource source)
{
    // Holding the shared pointer keeps the kit alive until the call has come back, even if its
    // owner lets go of it meanwhile.
    const std::shared_ptr<QuillonKit> kit = runningKit(source);
    if (!kit)
        co_return std::nullopt;
    try {
        auto asking = onKitThread([kit]() { return kit->account().getMyMoney(); });
        QVNMoney money = co_await asking;
        co_return money;
    } catch (const std::exception&) {
        // The briefing gets the same empty answer for a failed call as for no kit, and so shows no
        // money block in either case.
        co_return std::nullopt;
    }
}

// Takes its arguments by value because the caller does not wait: the sheet that supplied text and
// draft may be closed before the sending ends.
QCoro::Task<> sendNote(KitSource source, QString text, QVNLiveNoteDraft draft, QPointer<QVNUIState> ui)
{
    // The kit is looked up when the note is sent, not when the sheet was opened.
    auto sending = QVNLiveNote::send(runningKit(source), std::move(text), std::move(draft));
    const QString notice = co_await sending;
    // The UI state may be gone once the sending returns; the notice is then dropped.
    if (ui)
        ui->show(notice, QVNUIState::orange(), QVNUIState::shortNoticeSeconds);
}

// A sheet that a presenter on the host shows: the overlay's state shows and hides it, and the
// presenter's own end of it (a capture or the sheet's close) clears that state.
template <typename Presenter>
void bindToPresenter(QVNOverlaySheets& sheets, OverlaySheet sheet, Presenter* presenter, QObject* context)
{
    // The sheets keep these closures, and the presenter may be deleted before them; the guarded
    // pointer turns a late call into a no-op.
    QPointer<Presenter> guarded = presenter;
    sheets.setBound(sheet,
                    {[guarded] {
                         if (guarded)
                             guarded->setPresented(true);
                     },
                     [guarded] {
                         if (guarded)
                             guarded->setPresented(false);
                     }});
    // `context` ends the connection when the overlay is destroyed, so the captured reference to
    // the sheets is not used after that.
    QObject::connect(presenter, &Presenter::presentedChanged, context, [&sheets, sheet](bool presented) {
        if (!presented)
            sheets.ended(sheet);
    });
}

} // namespace

// Fills the slots in three ways: setBound() drives a presenter that already exists, setPresenter()
// takes a function that presents its own sheet on the host, and setView() takes a factory for the
// sheet's content. The closures run after this method has returned, so they capture copies and
// plain pointers, never the locals by reference.
void QVNFeedbackOverlay::installViews()
{
    QVNOverlaySheets& sheets = *m_sheets;
    QVNFeedbackOverlayModel* model = m_model.get();
    const KitSource kit = m_kit;
    QVNUIState* ui = &m_context.ui();

    // attach() may have given no presenter; the slot is then left unbound.
    if (m_bugReport)
        bindToPresenter(sheets, OverlaySheet::bugReport, m_bugReport, this);
    if (m_voiceReport)
        bindToPresenter(sheets, OverlaySheet::voice, m_voiceReport, this);
    const FeedbackViewCalls feedback = FeedbackViewCalls::live(m_context);
    sheets.setPresenter(OverlaySheet::feedback, [feedback](QWidget* host) {
        return QVNFeedbackSheet::presentGeneralFeedback(host, QVNChannel::beta, feedback);
    });
    sheets.setPresenter(OverlaySheet::sessionEnd, [feedback](QWidget* host) {
        return QVNFeedbackSheet::presentSessionEnd(host, QVNChannel::beta, feedback);
    });
    const OverlayKitCalls overlayCalls = OverlayKitCalls::live(m_context);
    sheets.setView(OverlaySheet::dashboard, [kit, overlayCalls](std::function<void()> close) {
        QVNTesterDashboardView::LinkedPages pages;
        // The linked pages are passed as factories, so no page is created here, and each call
        // makes a new one.
        pages.tasks = [overlayCalls] { return new QVNTaskTrackingPanel(overlayCalls); };
        pages.sessionDetails = [overlayCalls] { return new QVNSessionDetailsView(overlayCalls); };
        return new QVNTesterDashboardView(kit, close, pages);
    });
    sheets.setView(OverlaySheet::myBugs, [kit](std::function<void()>) { return new QVNMyBugsView(kit); });
    sheets.setView(OverlaySheet::retests, [kit](std::function<void()>) { return new QVNRetestQueueView(kit); });
    sheets.setView(OverlaySheet::notifications, [kit](std::function<void()>) { return new QVNNotificationsView(kit); });
    // Whether compensation shows is read each time the view is made, not once at installation.
    sheets.setView(OverlaySheet::money,
                   [kit, ui](std::function<void()>) { return new QVNMyMoneyView(kit, ui->showCompensation()); });
    sheets.setView(OverlaySheet::briefing, [model, kit, ui](std::function<void()>) -> QWidget* {
        // Read when the sheet is made, so the model must hold the request by then. Without one,
        // the handle and the content keep their defaults and the page still opens.
        const std::optional<QVNBriefingRequest>& request = model->briefing();
        QVNDailyBriefingView::Inputs inputs;
        inputs.now = QDateTime::currentDateTime();
        if (request) {
            inputs.handle = request->handle;
            inputs.content.bugNews = request->news;
            inputs.content.unreadMessages = int(request->unread);
            inputs.content.retests = int(request->retests);
            inputs.content.openChecklistTasks = int(request->openTasks);
        }
        // With compensation hidden the loader stays empty; the view then settles at once and asks
        // for no money.
        if (ui->showCompensation())
            inputs.loadMoney = [kit] { return moneyOfKit(kit); };
        return new QVNDailyBriefingView(inputs, [model](QVNBriefingAction action) { model->briefingPicked(action); });
    });
    sheets.setView(OverlaySheet::liveNote, [model, kit, ui](std::function<void()> close) {
        // The sheet's closure gets its own copy of the draft, so it does not depend on what the
        // model holds when the tester finishes.
        const std::optional<QVNLiveNoteDraft> draft = model->liveNote();
        return new QVNLiveNoteSheet([close, draft, kit, ui](std::optional<QString> text) {
            // An answer without text, or a missing draft, sends nothing. The sheet closes either
            // way and does not wait for the sending, whose result comes later as a notice.
            if (text && draft)
                sendNote(kit, *text, *draft, ui);
            close();
        });
    });
    // The tour does not use the close callback; its end is reported to the model.
    sheets.setView(OverlaySheet::tour,
                   [model](std::function<void()>) { return new QVNWidgetTour([model] { model->tourDone(); }); });
}

} // namespace tavrin::quillon
