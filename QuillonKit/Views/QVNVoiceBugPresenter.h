#pragma once

// The voice bug input as a sheet over a host window. Asked to show, it tells the kit's floating
// views to keep out of the picture, lets the window redraw, captures it and opens a fresh input
// view with the picture (without one when the capture failed: then there are no quick actions).
// The sheet going away for any reason ends the presentation. A store build gets no presenter.
// GUI thread only.

#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/Views/QVNVoiceBugInputView.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>

namespace tavrin::quillon {

class QVNKitContext;

class QVNVoiceBugPresenter final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settleBeforeCapture{300};

    struct Options {
        QVNVoiceBugInputView::Parts input;
        // The host window's PNG when absent.
        std::function<QCoro::Task<std::optional<QByteArray>>()> capture;
    };
    // The live kit over `context`.
    static Options systemOptions(QVNKitContext& context);

    static QVNVoiceBugPresenter* attach(QWidget* host, QVNKitContext& context,
                                        QVNChannel channel = channel::fromBuild());
    static QVNVoiceBugPresenter* attach(QWidget* host, QVNKitContext& context, QVNChannel channel, Options options);

    void setPresented(bool presented);
    bool isPresented() const { return m_presented; }
    // The capture the open sheet shows, keyed by its own id.
    const std::optional<QUuid>& captureId() const { return m_captureId; }
    QDialog* sheet() const { return m_sheet; }

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    QVNVoiceBugPresenter(QWidget* host, QVNKitContext& context, Options options);
    static QCoro::Task<> captureAndShow(QPointer<QVNVoiceBugPresenter> self);
    void showSheet(const std::optional<QByteArray>& png);
    void sheetGone();

    QPointer<QWidget> m_host;
    QVNKitContext& m_context;
    Options m_options;
    bool m_presented = false;
    std::optional<QUuid> m_captureId;
    QPointer<QDialog> m_sheet;
    // The capture in force; one that a dismissal overtook shows nothing.
    quint64 m_run = 0;
};

} // namespace tavrin::quillon
