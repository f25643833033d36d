#pragma once

// The bug report as a sheet over any host window. It keeps the draft while the sheet comes and
// goes, and answers the wizard's request for a screenshot: it closes the sheet, tells the kit's
// floating views to keep out of the picture (QVNCaptureState), waits for the window to redraw,
// captures the host window and reopens the sheet on the annotation editor with the picture. A
// store build gets no presenter at all. GUI thread only.
//
// Other views open the report prepared: presentWith() fills the draft from a spoken or one-tap
// description and a picture taken beforehand, then shows the wizard.

#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/Reports/QVNBugDraft.h"
#include "QuillonKit/Views/QVNBugReportWizard.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QDialog;

namespace tavrin::quillon {

class QVNKitContext;

class QVNBugReportPresenter final : public QObject {
    Q_OBJECT

public:
    struct Options {
        // What the wizard is given besides the presenter's own screenshot request; without calls,
        // the live kit over the presenter's context.
        QVNBugReportWizard::Actions wizard;
        // The capture; the host window's PNG by default.
        std::function<QCoro::Task<std::optional<QByteArray>>()> capture;
    };

    static constexpr std::chrono::milliseconds settleBeforeCapture{650};
    static constexpr std::chrono::milliseconds settleAfterCapture{300};

    // The presenter of `host`, made once, or none in a store build.
    static QVNBugReportPresenter* attach(QWidget* host, QVNKitContext& context,
                                         QVNChannel channel = channel::fromBuild(), Options options = {});

    // The host's wish to show the report; the sheet follows it except during a capture.
    void setPresented(bool presented);
    bool isPresented() const { return m_presented; }
    bool isShown() const;
    bool isCapturing() const { return m_capturing; }
    QVNBugDraft* draft() const { return m_draft; }
    QDialog* sheet() const { return m_sheet; }

    // Fills the draft from a description and the picture given (each when present) and shows
    // the wizard: on the review when fields came, else where the draft stood.
    void presentWith(const std::optional<VoiceBugExtractResponse>& fields, const std::optional<QString>& language,
                     const std::optional<QByteArray>& screenshotPNG);
    // The wizard's screenshot request.
    void captureScreenshot();

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    QVNBugReportPresenter(QWidget* host, QVNKitContext& context, Options options);
    void showSheet();
    void hideSheet();
    void onDismissed();
    void showWizard();
    void showEditor(const QByteArray& png);
    void setContent(QWidget* content);
    static QCoro::Task<> runCapture(QPointer<QVNBugReportPresenter> self);

    QPointer<QWidget> m_host;
    QVNKitContext& m_context;
    Options m_options;
    QVNBugDraft* m_draft = nullptr;
    QDialog* m_sheet = nullptr;
    QPointer<QWidget> m_content;
    bool m_presented = false;
    bool m_capturing = false;
};

} // namespace tavrin::quillon
