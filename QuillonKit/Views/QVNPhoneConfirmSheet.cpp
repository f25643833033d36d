/*
 * Lets the tester confirm access by opening a link, in an app or in the browser, and then waits
 * for the result. A click runs confirm, which asks the model for a link, opens it and starts the
 * model's waiting; changes in the model come back through refresh, and verification is announced
 * with done. Cancelling, hiding or destroying the sheet closes the model, so its close is reached
 * more than once for one sheet and has to tolerate that.
 */
#include "QuillonKit/Views/QVNPhoneConfirmSheet.h"

#include "QuillonKit/Access/PhoneConfirmTexts.h"
#include "QuillonKit/Views/KitLook.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

using kitLook::TextStyle;

// The returned bool says whether the system took the URL; confirm relies on it to fall back from
// the app to the web page. Another opener passed to the constructor must keep that meaning.
QVNPhoneConfirmSheet::UrlOpener QVNPhoneConfirmSheet::systemOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// The model is a child of the sheet, so the callback given to it may capture this. The notice and
// link views are built before the final refresh, which uses their widgets unchecked.
QVNPhoneConfirmSheet::QVNPhoneConfirmSheet(KitViewCalls calls, ViewPacing pacing, UrlOpener opener, QWidget* parent)
    : QWidget(parent),
      m_model(new QVNAppLinkModel(std::move(calls), std::move(pacing), this)),
      m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("qvn_phone_sheet"));
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto* header = new QHBoxLayout;
    QLabel* title = kitLook::label(TextStyle::headline, this);
    title->setText(phoneConfirmTexts::title());
    title->setWordWrap(false);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("qvn_phone_close"));
    close->setAccessibleName(phoneConfirmTexts::close());
    close->setToolTip(phoneConfirmTexts::close());
    close->setFlat(true);
    header->addWidget(title, 1);
    header->addWidget(close);
    layout->addLayout(header);
    m_notice = noticeView();
    m_link = linkView();
    layout->addWidget(m_link);
    layout->addWidget(m_notice);
    layout->addStretch(1);
    connect(close, &QPushButton::clicked, this, &QVNPhoneConfirmSheet::cancel);
    connect(m_model, &QVNAppLinkModel::changed, this, &QVNPhoneConfirmSheet::refresh);
    m_model->setOnVerified([this] { Q_EMIT done(); });
    // Back from the phone app or the browser: look at once instead of at the next poll.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_model->check();
    });
    refresh();
}

// The model is closed while it still exists: child objects are deleted only after this body, in
// the base destructor.
QVNPhoneConfirmSheet::~QVNPhoneConfirmSheet()
{
    m_model->close();
}

// Shown in place of the link view once approval is awaited. Nothing is left to confirm then, so OK
// takes the same way out as the close button.
QWidget* QVNPhoneConfirmSheet::noticeView()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* text = kitLook::label(TextStyle::body, view);
    text->setObjectName(QStringLiteral("qvn_phone_notice"));
    text->setText(phoneConfirmTexts::awaitingApproval());
    auto* ok = new QPushButton(phoneConfirmTexts::ok(), view);
    ok->setObjectName(QStringLiteral("qvn_phone_ok"));
    kitLook::setProminent(ok);
    column->addWidget(text);
    column->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QVNPhoneConfirmSheet::cancel);
    kitLook::pressOnReturn(view, ok);
    return view;
}

// Holds the explanation, the waiting row, the error line and the two ways to open the link. The
// waiting row and the error start without a state of their own; refresh decides when they show.
QWidget* QVNPhoneConfirmSheet::linkView()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* explanation = kitLook::label(TextStyle::subheadline, view);
    explanation->setText(phoneConfirmTexts::explanation());
    kitLook::setSecondary(explanation);
    column->addWidget(explanation);

    m_waiting = new QWidget(view);
    m_waiting->setObjectName(QStringLiteral("qvn_phone_waiting"));
    m_waiting->setAccessibleName(phoneConfirmTexts::waiting());
    auto* waitingRow = new QHBoxLayout(m_waiting);
    waitingRow->setContentsMargins(0, 0, 0, 0);
    waitingRow->setSpacing(8);
    auto* spinner = new QProgressBar(m_waiting);
    // A range from 0 to 0 turns the bar into a busy indicator with no percentage, as the length of
    // the wait is unknown.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(32, 10);
    QLabel* waitingText = kitLook::label(TextStyle::callout, m_waiting);
    waitingText->setText(phoneConfirmTexts::waiting());
    waitingRow->addWidget(spinner);
    waitingRow->addWidget(waitingText, 1);
    column->addWidget(m_waiting);

    m_error = kitLook::label(TextStyle::caption, view);
    m_error->setObjectName(QStringLiteral("qvn_phone_error"));
    kitLook::setFailure(m_error);
    column->addWidget(m_error);

    m_primary = new QPushButton(view);
    m_primary->setObjectName(QStringLiteral("qvn_phone_primary"));
    kitLook::setProminent(m_primary);
    m_noApp = new QPushButton(phoneConfirmTexts::noApp(), view);
    m_noApp->setObjectName(QStringLiteral("qvn_phone_no_app"));
    m_noApp->setFlat(true);
    QPalette accent = m_noApp->palette();
    // Borrows the palette's link colour, so the flat button reads as a link in light and dark
    // themes alike.
    accent.setColor(QPalette::ButtonText, accent.color(QPalette::Link));
    m_noApp->setPalette(accent);
    m_noApp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_primary);
    column->addWidget(m_noApp);
    connect(m_primary, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(m_noApp, &QPushButton::clicked, this, [this] { confirm(false); });
    kitLook::pressOnReturn(view, m_primary);
    return view;
}

// Opens the link for either button: true tries the app first, false goes straight to the web page.
// The guarded pointer is needed because the sheet may be destroyed while the link is being made.
QCoro::Task<> QVNPhoneConfirmSheet::confirm(bool appFirst)
{
    QPointer<QVNPhoneConfirmSheet> self(this);
    auto making = m_model->makeLink();
    const std::optional<QVNAppLink> link = co_await making;
    // Without a link there is nothing to open or wait for, so the sheet stays on its current step.
    if (!self || !link)
        co_return;
    // A refused web page still starts the wait: the tester may have opened it by other means.
    if (!appFirst || !m_opener(link->appUrl))
        m_opener(link->url);
    m_model->startWaiting();
}

// The model is closed before the signal, so it has stopped by the time a listener removes the
// sheet.
void QVNPhoneConfirmSheet::cancel()
{
    m_model->close();
    Q_EMIT cancelled();
}

void QVNPhoneConfirmSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A sheet that goes away stops for good; a new sheet makes a new model.
    if (!event->spontaneous())
        m_model->close();
}

// The notice and the link view exclude each other. The waiting row lies inside the link view, so
// it can be seen only while that view is shown.
void QVNPhoneConfirmSheet::refresh()
{
    const QVNAppLinkModel& model = *m_model;
    const bool notice = model.step() == QVNAppLinkModel::Step::awaitingApproval;
    m_notice->setVisible(notice);
    m_link->setVisible(!notice);
    m_waiting->setVisible(model.step() == QVNAppLinkModel::Step::waiting);
    m_error->setVisible(model.error().has_value());
    m_error->setText(model.error().value_or(QString()));
    // Both buttons are locked while the model is busy, so a second click cannot ask for another
    // link.
    m_primary->setEnabled(!model.busy());
    m_noApp->setEnabled(!model.busy());
    // A button cannot hold a spinner; an ellipsis stands for it while the link is asked for.
    m_primary->setText(model.busy() ? QStringLiteral("…") : phoneConfirmTexts::primary());
    kitLook::fitWindow(this);
}

} // namespace tavrin::quillon
