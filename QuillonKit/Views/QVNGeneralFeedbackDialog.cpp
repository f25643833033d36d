/*
 * Shows the rating form, checks it, files the feedback and reports the outcome. Input signals lead
 * to render, which redraws the whole form from the rating, the field contents and m_state.
 * Submitting goes through trySubmit, which validates, then the coroutine submit, which waits for
 * the outcome and moves the state on through setState. Widgets must be built before the first
 * render, and submit has to check that the view still exists after each wait, because the dialog
 * can be closed meanwhile.
 */
#include "QuillonKit/Views/QVNGeneralFeedbackDialog.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Reports/GeneralFeedbackForm.h"
#include "QuillonKit/Views/KitLook.h"
#include "common/StatusText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace feedbackForm = generalFeedbackForm;

namespace {

// How long the final line stays readable before the view asks to close: 1.4 seconds for a
// thank-you, 4 seconds for a refusal, which has a reason to read.
constexpr std::chrono::milliseconds closeAfterThanks{1'400};
constexpr std::chrono::milliseconds closeAfterRefusal{4'000};

// Works on a copy of the widget's palette and changes one role, so its other colours stay as they
// were. Labels draw their text with WindowText.
void setColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

// build comes first because render uses the widgets without null checks. Access may be null, and
// then there is no handle change to listen for; otherwise a change redraws the form, since the
// thank-you line is made from the handle.
QVNGeneralFeedbackDialog::QVNGeneralFeedbackDialog(FeedbackViewCalls calls, ViewPacing pacing, QWidget* parent)
    : QWidget(parent), m_calls(std::move(calls)), m_pacing(std::move(pacing))
{
    setObjectName(QStringLiteral("qvn_general_feedback"));
    setMinimumWidth(360);
    build();
    if (m_calls.access)
        connect(m_calls.access, &QVNAccessModel::handleChanged, this, &QVNGeneralFeedbackDialog::render);
    render();
}

// Creates and wires the widgets but leaves the wording to render, so a language change shows at
// the next redraw. The object names are set once here and do not depend on the language.
void QVNGeneralFeedbackDialog::build()
{
    auto* column = new QVBoxLayout(this);
    m_heading = kitLook::label(kitLook::TextStyle::headline, this);
    m_question = kitLook::label(kitLook::TextStyle::caption, this);
    kitLook::setSecondary(m_question);
    column->addWidget(m_heading);
    column->addWidget(m_question);

    auto* stars = new QHBoxLayout;
    // n runs from 1 to 5 and is captured by value, so each button keeps its own rating; star 4
    // sits at index 3. A click sets the rating outright: star 2 after star 4 gives 2. With the
    // starting value of 3 the rating therefore stays within 1 to 5.
    for (int n = 1; n <= 5; ++n) {
        auto* star = new QToolButton(this);
        star->setObjectName(QStringLiteral("qvn_feedback_star_%1").arg(n));
        star->setAutoRaise(true);
        QFont font = star->font();
        font.setPointSizeF(font.pointSizeF() * 1.4);
        star->setFont(font);
        connect(star, &QToolButton::clicked, this, [this, n] {
            m_rating = n;
            render();
        });
        m_stars[size_t(n - 1)] = star;
        stars->addWidget(star);
    }
    stars->addStretch();
    column->addLayout(stars);

    auto* kindRow = new QHBoxLayout;
    m_kindCaption = kitLook::label(kitLook::TextStyle::body, this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("qvn_feedback_kind"));
    // The label is for display and the wire value travels as item data, so the code reads the
    // choice independently of the language.
    for (const feedbackForm::Kind& kind : feedbackForm::kinds())
        m_kind->addItem(kind.label, kind.wire);
    // Connected only after the items are in: the first item added moves the index from -1 to 0,
    // and a render at that point would meet widgets that are still null.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &QVNGeneralFeedbackDialog::render);
    kindRow->addWidget(m_kindCaption);
    kindRow->addWidget(m_kind, 1);
    column->addLayout(kindRow);

    m_summaryCaption = kitLook::label(kitLook::TextStyle::caption, this);
    kitLook::setSecondary(m_summaryCaption);
    m_summary = new QLineEdit(this);
    m_summary->setObjectName(QStringLiteral("qvn_feedback_summary"));
    m_summaryError = kitLook::label(kitLook::TextStyle::caption, this);
    m_summaryError->setObjectName(QStringLiteral("qvn_feedback_summary_error"));
    kitLook::setFailure(m_summaryError);
    connect(m_summary, &QLineEdit::textChanged, this, &QVNGeneralFeedbackDialog::render);
    column->addWidget(m_summaryCaption);
    column->addWidget(m_summary);
    column->addWidget(m_summaryError);

    m_detailsCaption = kitLook::label(kitLook::TextStyle::caption, this);
    kitLook::setSecondary(m_detailsCaption);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("qvn_feedback_details"));
    m_details->setMinimumHeight(100);
    // Tab moves on to the next field instead of putting a tab character in the text.
    m_details->setTabChangesFocus(true);
    m_detailsError = kitLook::label(kitLook::TextStyle::caption, this);
    m_detailsError->setObjectName(QStringLiteral("qvn_feedback_details_error"));
    kitLook::setFailure(m_detailsError);
    connect(m_details, &QPlainTextEdit::textChanged, this, &QVNGeneralFeedbackDialog::render);
    column->addWidget(m_detailsCaption);
    // The stretch of 1 gives the details field the spare height when the window grows.
    column->addWidget(m_details, 1);
    column->addWidget(m_detailsError);

    auto* actions = new QHBoxLayout;
    m_status = kitLook::label(kitLook::TextStyle::caption, this);
    m_status->setObjectName(QStringLiteral("qvn_feedback_status"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("qvn_feedback_cancel"));
    m_submit = new QPushButton(this);
    m_submit->setObjectName(QStringLiteral("qvn_feedback_submit"));
    m_submit->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QVNGeneralFeedbackDialog::closeRequested);
    connect(m_submit, &QPushButton::clicked, this, &QVNGeneralFeedbackDialog::trySubmit);
    // Return in the one-line summary sends; in the details it starts a new line.
    connect(m_summary, &QLineEdit::returnPressed, m_submit, [this] {
        if (m_submit->isEnabled())
            m_submit->click();
    });
    // The status line has a row of its own: a thank-you line is long.
    column->addWidget(m_status);
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_submit);
    column->addLayout(actions);
}

// Safe to call repeatedly, as it only derives what is shown from the current state. It must not
// write the text of the summary or details, nor change the selected kind: their change signals
// call render again, and the tester's input would be disturbed.
void QVNGeneralFeedbackDialog::render()
{
    m_heading->setText(QVNL10n::text(u"💬 Share Your Feedback", u"💬 Dein Feedback"));
    m_question->setText(QVNL10n::text(u"How satisfied are you with the app?", u"Wie zufrieden bist du mit der App?"));
    for (int n = 1; n <= 5; ++n) {
        QToolButton* star = m_stars[size_t(n - 1)];
        // A rating of 3 fills stars 1, 2 and 3 and leaves 4 and 5 hollow.
        const bool lit = m_rating >= n;
        star->setText(lit ? QStringLiteral("★") : QStringLiteral("☆"));
        setColour(star, lit ? QColor(0xF5, 0xB7, 0x01) : palette().color(QPalette::PlaceholderText));
        // A tool button takes its text colour from ButtonText, so the WindowText role set above is
        // not enough for the star.
        QPalette buttonText = star->palette();
        buttonText.setColor(QPalette::ButtonText,
                            lit ? QColor(0xF5, 0xB7, 0x01) : palette().color(QPalette::PlaceholderText));
        star->setPalette(buttonText);
        star->setAccessibleName(QString::number(n) + QVNL10n::text(u" of 5 stars", u" von 5 Sternen"));
    }
    m_kindCaption->setText(QVNL10n::text(u"Feedback Type", u"Art"));
    const auto kinds = feedbackForm::kinds();
    // Relabels the items in place by index, which keeps the selection and the wire data. This
    // relies on kinds() returning the same order every time; the two bounds guard against
    // differing lengths.
    for (int i = 0; i < m_kind->count() && i < int(kinds.size()); ++i)
        m_kind->setItemText(i, kinds[size_t(i)].label);
    m_summaryCaption->setText(QVNL10n::text(u"Summary", u"Zusammenfassung"));
    m_summary->setPlaceholderText(QVNL10n::text(u"Brief summary of your feedback", u"Kurz zusammengefasst"));
    m_detailsCaption->setText(QStringLiteral("Details"));

    const QString kind = m_kind->currentData().toString();
    // Both checks run at every redraw, but their messages stay hidden until a submit has failed
    // validation. From then on they follow each keystroke. The details check also depends on kind
    // and rating, which is why those inputs redraw too.
    const std::optional<QString> summaryError = feedbackForm::summaryError(m_summary->text());
    const std::optional<QString> detailsError = feedbackForm::detailsError(m_details->toPlainText(), kind, m_rating);
    m_summaryError->setText(summaryError.value_or(QString()));
    m_summaryError->setVisible(m_showErrors && summaryError);
    m_detailsError->setText(detailsError.value_or(QString()));
    m_detailsError->setVisible(m_showErrors && detailsError);

    const std::optional<QString> handle = QVNAccessModel::handleOf(m_calls.access);
    switch (m_state) {
    case State::editing:
        m_status->clear();
        break;
    case State::sending:
        // Until the feedback is stored the button text alone shows progress; the status line
        // promises "Saved" only after the storing callback has run.
        if (m_stored) {
            m_status->setText(QVNL10n::text(u"Saved — sending…", u"Gespeichert — wird gesendet …"));
            setColour(m_status, palette().color(QPalette::PlaceholderText));
        } else {
            m_status->clear();
        }
        break;
    case State::sent:
        m_status->setText(statusText::done(feedbackForm::thanks(handle, false)));
        setColour(m_status, QColor(0x1E, 0x8E, 0x3E));
        break;
    case State::queued:
        m_status->setText(statusText::done(feedbackForm::thanks(handle, true)));
        setColour(m_status, QColor(0xD9, 0x73, 0x06));
        break;
    case State::refused:
        m_status->setText(m_refusal ? gateErrors::message(*m_refusal, QVNL10n::isGerman()) : QString());
        kitLook::setFailure(m_status);
        break;
    case State::notSent:
        m_status->setText(
            QVNL10n::text(u"Not sent — ", u"Nicht gesendet — ")
            + (m_notSent ? m_notSent->whyNotSent(QVNL10n::isGerman()) : QString())
            + QVNL10n::text(u". Your text stays here to copy.", u". Dein Text bleibt hier zum Kopieren."));
        kitLook::setFailure(m_status);
        break;
    case State::failed:
        m_status->setText(QVNL10n::text(u"Your feedback could not be saved. Please try again.",
                                        u"Dein Feedback konnte nicht gespeichert werden. Bitte versuche es nochmal."));
        kitLook::setFailure(m_status);
        break;
    }
    // An empty status line is hidden so that it takes no row in the layout.
    m_status->setVisible(!m_status->text().isEmpty());

    m_cancel->setText(QVNL10n::text(u"Cancel", u"Abbrechen"));
    m_submit->setText(m_state == State::sending ? QVNL10n::text(u"Sending…", u"Sende …")
                                                : QVNL10n::text(u"Submit Feedback", u"Feedback senden"));
    // The states in which the tester may edit and send; trySubmit tests the same three, so change
    // both together. In the others the fields turn read-only rather than disabled, so their text
    // can still be selected and copied.
    const bool open = m_state == State::editing || m_state == State::failed || m_state == State::notSent;
    m_submit->setEnabled(open);
    m_summary->setReadOnly(!open);
    m_details->setReadOnly(!open);
}

// The state test stops a second send whatever triggered the call. QCoro tasks start running at
// once, so submit has already set the state to sending when control returns here.
void QVNGeneralFeedbackDialog::trySubmit()
{
    if (m_state != State::editing && m_state != State::failed && m_state != State::notSent)
        return;
    const QString kind = m_kind->currentData().toString();
    const QString details = m_details->toPlainText();
    if (feedbackForm::summaryError(m_summary->text()) || feedbackForm::detailsError(details, kind, m_rating)) {
        // Stays set for the life of the form, so corrections are checked live from the first
        // failed attempt on.
        m_showErrors = true;
        render();
        return;
    }
    // The kind label in the language shown at this moment.
    submit(feedbackForm::title(m_summary->text()), feedbackForm::feedbackText(details, kind, m_rating));
}

// Title and text are taken by value because the coroutine outlives the caller's temporaries;
// references would dangle after the first suspension.
QCoro::Task<> QVNGeneralFeedbackDialog::submit(QString title, QString text)
{
    // The guarded pointer turns null when the view is destroyed. The calls and the pacing are
    // copied into the coroutine for the same reason: they stay valid across the waits even if the
    // members are gone.
    QPointer<QVNGeneralFeedbackDialog> self(this);
    const FeedbackViewCalls calls = m_calls;
    const ViewPacing pacing = m_pacing;
    // Cleared for each attempt, or a retry would claim "Saved" before its own text is stored.
    m_stored = false;
    setState(State::sending);
    // With no kit nothing can be filed, so the view asks to be closed without a message.
    if (!calls.hasKit()) {
        Q_EMIT closeRequested();
        co_return;
    }
    std::optional<FeedbackFate> fate;
    try {
        // Runs once the feedback is stored, possibly after the view has gone, hence the test
        // before touching members.
        auto filing = calls.fileFeedback(title, text, [self] {
            if (!self)
                return;
            self->m_stored = true;
            self->render();
        });
        fate = co_await filing;
    } catch (const std::exception&) {
        // An exception leaves the fate empty, which the code below reads as failed: the form opens
        // again and the tester can retry.
        fate.reset();
    }
    // From here on members are used directly, so a destroyed view has to end the coroutine first.
    if (!self)
        co_return;
    if (!fate) {
        setState(State::failed);
        co_return;
    }
    if (fate->notSent) {
        // The reason is stored before setState, because setState redraws at once and render reads
        // it. The refusal below follows the same order.
        m_notSent = fate->notSent;
        setState(State::notSent);
        co_return;
    }
    if (fate->refused) {
        m_refusal = fate->refused;
        setState(State::refused);
        auto waiting = pacing.pause(closeAfterRefusal);
        co_await waiting;
    } else {
        // What is left is success of two kinds: delivered true gives sent and thanked(false),
        // delivered false gives queued and thanked(true).
        const bool queued = !fate->delivered;
        setState(queued ? State::queued : State::sent);
        // Emitted before the pause, so listeners hear of the thanks while the dialog is still open
        // and ahead of the close request.
        Q_EMIT thanked(queued);
        auto waiting = pacing.pause(closeAfterThanks);
        co_await waiting;
    }
    // The tester may have closed the dialog during the pause, so the view is tested once more.
    if (self)
        Q_EMIT self->closeRequested();
}

// State changes go through here so that the form never shows an outdated state.
void QVNGeneralFeedbackDialog::setState(State state)
{
    m_state = state;
    render();
}

} // namespace tavrin::quillon
