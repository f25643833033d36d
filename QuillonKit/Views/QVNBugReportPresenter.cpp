/*
 * Runs one dialog whose content is swapped between the wizard and the annotation editor, while the
 * draft carries the answers across. Closing by the host or by the user meets in onDismissed. A
 * screenshot request goes from the wizard to captureScreenshot and on to runCapture, which opens
 * the editor; its answer goes into the draft and a fresh wizard follows. m_capturing marks the
 * time in between, when a hidden sheet is not a dismissal.
 */
#include "QuillonKit/Views/QVNBugReportPresenter.h"

#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/ChromeFreeCapture.h"
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"
#include "QuillonKit/Views/Screenshot.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVBoxLayout>

namespace tavrin::quillon {

// The search covers the host's direct children, where the constructor puts the presenter; a second
// call therefore returns the first one and ignores its own options. The host owns the result.
QVNBugReportPresenter* QVNBugReportPresenter::attach(QWidget* host, QVNKitContext& context, QVNChannel channel,
                                                     Options options)
{
    if (channel != QVNChannel::beta || !host)
        return nullptr;
    if (auto* existing = host->findChild<QVNBugReportPresenter*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new QVNBugReportPresenter(host, context, std::move(options));
}

QVNBugReportPresenter::QVNBugReportPresenter(QWidget* host, QVNKitContext& context, Options options)
    : QObject(host), m_host(host), m_context(context), m_options(std::move(options)), m_draft(new QVNBugDraft(this))
{
    if (!m_options.capture)
        m_options.capture = [] { return Screenshot::capturePNG(false); };
    // queueAndSend stands for the whole set: without it all the calls are replaced by the live
    // ones, including others the caller filled in.
    if (!m_options.wizard.calls.queueAndSend)
        m_options.wizard.calls = BugReportCalls::live(context);
    m_sheet = new QDialog(host);
    m_sheet->setObjectName(QStringLiteral("qvn_bug_sheet"));
    // Named for the application it reports on, as its other windows are.
    const QString application = QCoreApplication::applicationName();
    m_sheet->setWindowTitle(QVNL10n::text(u"Report a Bug", u"Bug melden")
                            + (application.isEmpty() ? QString() : QStringLiteral(" — ") + application));
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_sheet, &QDialog::finished, this, &QVNBugReportPresenter::onDismissed);
}

bool QVNBugReportPresenter::isShown() const
{
    return m_sheet->isVisible();
}

void QVNBugReportPresenter::setPresented(bool presented)
{
    if (presented != m_presented) {
        m_presented = presented;
        Q_EMIT presentedChanged(presented);
    }
    if (presented && !isShown())
        showSheet();
    else if (!presented && !m_capturing)
        hideSheet();
}

void QVNBugReportPresenter::showSheet()
{
    if (!m_content)
        showWizard();
    m_sheet->open();
}

void QVNBugReportPresenter::hideSheet()
{
    if (!isShown())
        return;
    m_sheet->hide();
    // QDialog does not emit finished on a plain hide, so the cleanup that follows the user's own
    // closing is called by hand.
    onDismissed();
}

void QVNBugReportPresenter::onDismissed()
{
    if (m_capturing)
        return;
    // A wizard comes anew with the next showing; the draft stays.
    if (m_content && qobject_cast<QVNBugReportWizard*>(m_content))
        setContent(nullptr);
    // After setPresented(false) the flag is already clear and the host is not told twice; when the
    // user closes the dialog, the host learns of it here.
    if (m_presented) {
        m_presented = false;
        Q_EMIT presentedChanged(false);
    }
}

void QVNBugReportPresenter::setContent(QWidget* content)
{
    if (m_content) {
        m_content->hide();
        // Deleted later because the old content can be the sender of the signal that led here,
        // such as the editor's done.
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        m_sheet->layout()->addWidget(content);
}

void QVNBugReportPresenter::showWizard()
{
    QVNBugReportWizard::Actions actions = m_options.wizard;
    actions.requestScreenshot = [this] { captureScreenshot(); };
    auto* wizard = new QVNBugReportWizard(m_draft, std::move(actions), m_sheet);
    // The wizard may ask again once it is gone (a submission ends after its close): harmless.
    connect(wizard, &QVNBugReportWizard::closeRequested, this, [this] {
        // setPresented leaves the sheet alone while m_capturing is set, which lasts a little past
        // the reopening; the second call hides it then as well.
        setPresented(false);
        hideSheet();
    });
    setContent(wizard);
}

void QVNBugReportPresenter::showEditor(const QByteArray& png)
{
    auto* editor = new QVNScreenshotAnnotationEditor(png, m_sheet);
    connect(editor, &QVNScreenshotAnnotationEditor::done, this, [this](const QByteArray& marked) {
        m_draft->setScreenshotPNG(marked);
        showWizard();
    });
    // Cancelling the marks still attaches the picture.
    connect(editor, &QVNScreenshotAnnotationEditor::cancelled, this, [this, png] {
        m_draft->setScreenshotPNG(png);
        showWizard();
    });
    setContent(editor);
}

void QVNBugReportPresenter::presentWith(const std::optional<VoiceBugExtractResponse>& fields,
                                        const std::optional<QString>& language,
                                        const std::optional<QByteArray>& screenshotPNG)
{
    if (fields)
        m_draft->apply(*fields, language);
    if (screenshotPNG)
        m_draft->setScreenshotPNG(screenshotPNG);
    if (isShown() && !qobject_cast<QVNBugReportWizard*>(m_content))
        showWizard();
    setPresented(true);
}

void QVNBugReportPresenter::captureScreenshot()
{
    if (m_capturing)
        return;
    m_capturing = true;
    m_sheet->hide();
    runCapture(this);
}

// Static with a guarded pointer, because the presenter may be destroyed during either wait; self
// is checked after each one before it is used. The pacing is copied into the coroutine so that it
// outlives the presenter too.
QCoro::Task<> QVNBugReportPresenter::runCapture(QPointer<QVNBugReportPresenter> self)
{
    const ViewPacing pacing = self->m_options.wizard.pacing;
    auto capturing = ChromeFreeCapture::take(self->m_context.capture(), pacing, settleBeforeCapture,
                                             self->m_options.capture, [self] { return !self.isNull(); });
    const std::optional<QByteArray> png = co_await capturing;
    if (!self)
        co_return;
    if (png)
        self->showEditor(*png);
    else if (!self->m_content)
        self->showWizard();
    self->m_sheet->open();
    auto after = pacing.pause(settleAfterCapture);
    co_await after;
    if (self)
        self->m_capturing = false;
}

} // namespace tavrin::quillon
