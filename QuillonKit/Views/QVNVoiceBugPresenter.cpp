/*
 * Turns a presented flag into a screen capture followed by a dialog, and keeps the flag true to
 * what is on screen. setPresented(true) starts a coroutine that opens the sheet once the capture
 * returns; setPresented(false) outdates that coroutine and closes an open sheet. The run counter
 * ties the two together, because a dismissal can arrive while the capture is still pending.
 */
#include "QuillonKit/Views/QVNVoiceBugPresenter.h"

#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/Views/ChromeFreeCapture.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Screenshot.h"

#include <QDialog>

namespace tavrin::quillon {

QVNVoiceBugPresenter::Options QVNVoiceBugPresenter::systemOptions(QVNKitContext& context)
{
    return Options{QVNVoiceBugInputView::systemParts(context), {}};
}

QVNVoiceBugPresenter* QVNVoiceBugPresenter::attach(QWidget* host, QVNKitContext& context, QVNChannel channel)
{
    return attach(host, context, channel, systemOptions(context));
}

QVNVoiceBugPresenter* QVNVoiceBugPresenter::attach(QWidget* host, QVNKitContext& context, QVNChannel channel,
                                                   Options options)
{
    if (channel != QVNChannel::beta || !host)
        return nullptr;
    // A host keeps its first presenter: a later call gets that one back and its own context and
    // options are ignored. Presenters of nested widgets don't count.
    if (auto* existing = host->findChild<QVNVoiceBugPresenter*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new QVNVoiceBugPresenter(host, context, std::move(options));
}

QVNVoiceBugPresenter::QVNVoiceBugPresenter(QWidget* host, QVNKitContext& context, Options options)
    : QObject(host), m_host(host), m_context(context), m_options(std::move(options))
{
    if (!m_options.capture)
        m_options.capture = [] { return Screenshot::capturePNG(false); };
}

void QVNVoiceBugPresenter::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    Q_EMIT presentedChanged(presented);
    if (presented) {
        captureAndShow(this);
        return;
    }
    // Outdates a pending capture. Show, dismiss, show takes m_run from 0 to 1, 2 and 3, so the
    // first capture returns holding 1, finds 3 and opens nothing.
    ++m_run;
    m_captureId.reset();
    if (m_sheet)
        m_sheet->close();
}

QCoro::Task<> QVNVoiceBugPresenter::captureAndShow(QPointer<QVNVoiceBugPresenter> self)
{
    const quint64 run = ++self->m_run;
    const ViewPacing pacing = self->m_options.input.voice.pacing;
    const auto current = [self, run] { return self && self->m_run == run; };
    auto capturing = ChromeFreeCapture::take(self->m_context.capture(), pacing, settleBeforeCapture,
                                             self->m_options.capture, current);
    const std::optional<QByteArray> png = co_await capturing;
    // current() goes first because it also covers a presenter destroyed during the wait.
    // m_presented still matters: a presentedChanged listener may dismiss before this run has taken
    // its number.
    if (current() && self->m_presented)
        self->showSheet(png);
}

void QVNVoiceBugPresenter::showSheet(const std::optional<QByteArray>& png)
{
    m_captureId = QUuid::createUuid();
    // The input parts are copied, so the next presentation can use them again.
    auto* input = new QVNVoiceBugInputView(png, m_options.input);
    QDialog* dialog = kitLook::sheet(m_host, input, "qvn_voice_bug_sheet");
    connect(input, &QVNVoiceBugInputView::closeRequested, dialog, &QDialog::accept);
    connect(dialog, &QDialog::finished, this, &QVNVoiceBugPresenter::sheetGone);
    m_sheet = dialog;
    dialog->open();
}

void QVNVoiceBugPresenter::sheetGone()
{
    m_sheet = nullptr;
    m_captureId.reset();
    // Still true when the sheet was closed from its own side; after setPresented(false) it is
    // already false, and listeners are not told twice.
    if (m_presented) {
        m_presented = false;
        Q_EMIT presentedChanged(false);
    }
}

} // namespace tavrin::quillon
