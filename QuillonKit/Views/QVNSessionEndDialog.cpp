/*
 * Collects a tester's closing questionnaire, sends it while ending the session, and then swaps the
 * form for a thank-you page. The widgets are created once without their texts; render() then fills
 * in texts, colours and visibility from the member state, and click handlers change that state and
 * call it again. Opening the dialog loads the session figures, and the end button moves the state
 * from editing through sending to done. Both waits are coroutines that may outlive the dialog, so
 * they check that it still exists before touching its members.
 */
#include "QuillonKit/Views/QVNSessionEndDialog.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Reports/SessionEndForm.h"
#include "QuillonKit/Views/KitLook.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace endForm = sessionEndForm;

namespace {

// The position in this list is also the button's slot in m_answers: buildForm() fills the slots
// and render() reads them in this order, so both must keep using it.
constexpr std::array<DemandAnswer, 3> answerOrder{DemandAnswer::yes, DemandAnswer::maybe, DemandAnswer::no};

QString name(const char* prefix, const QString& key)
{
    return QString::fromLatin1(prefix) + key;
}

// Changes the text colour alone and leaves the rest of the button's palette as it was.
void tint(QAbstractButton* button, const QColor& text)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, text);
    button->setPalette(palette);
}

} // namespace

QVNSessionEndDialog::QVNSessionEndDialog(FeedbackViewCalls calls, QWidget* parent)
    : QWidget(parent), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("qvn_session_end"));
    // The column's 380 points, its margins and the scroll bar.
    setMinimumWidth(440);
    build();
    // build() leaves captions and buttons without text, so this first pass has to come after it.
    render();
}

// Puts the form and the thank-you page in one scrolling column under a shared heading. Both pages
// exist from the start, and render() decides which of them is visible.
void QVNSessionEndDialog::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(520);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A vertical bar that is permanently there keeps the column's width the same when the page's
    // height changes.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* page = new QWidget;
    page->setMinimumWidth(380);
    auto* column = new QVBoxLayout(page);
    m_heading = kitLook::label(kitLook::TextStyle::headline, page);
    column->addWidget(m_heading);
    m_form = buildForm();
    m_done = buildDone();
    column->addWidget(m_form);
    column->addWidget(m_done);
    column->addStretch();
    // Comes last because QScrollArea expects the widget's layout to be in place when it is handed
    // over.
    scroll->setWidget(page);
}

// Creates the controls from the row lists of the form and files them in maps under each row's key.
// render() looks them up with the same keys through operator[], which would insert a null pointer
// for an unknown key, so the lists must yield the same keys on later calls.
QWidget* QVNSessionEndDialog::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    m_summaryCaption = kitLook::label(kitLook::TextStyle::caption, form);
    column->addWidget(m_summaryCaption);
    auto* tiles = new QHBoxLayout;
    for (size_t i = 0; i < m_tileValues.size(); ++i) {
        auto* tile = new QFrame(form);
        tile->setObjectName(QStringLiteral("qvn_session_tile_%1").arg(i));
        tile->setFrameShape(QFrame::StyledPanel);
        auto* stack = new QVBoxLayout(tile);
        m_tileValues[i] = kitLook::label(kitLook::TextStyle::headline, tile);
        m_tileLabels[i] = kitLook::label(kitLook::TextStyle::caption, tile);
        kitLook::setSecondary(m_tileLabels[i]);
        m_tileValues[i]->setAlignment(Qt::AlignCenter);
        m_tileLabels[i]->setAlignment(Qt::AlignCenter);
        stack->addWidget(m_tileValues[i]);
        stack->addWidget(m_tileLabels[i]);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    m_rateCaption = kitLook::label(kitLook::TextStyle::subheadline, form);
    column->addWidget(m_rateCaption);
    for (const endForm::Row& rating : endForm::ratings()) {
        auto* row = new QHBoxLayout;
        m_ratingLabels[rating.key] = kitLook::label(kitLook::TextStyle::caption, form);
        row->addWidget(m_ratingLabels[rating.key], 1);
        for (int n = 1; n <= 5; ++n) {
            auto* star = new QToolButton(form);
            star->setObjectName(name("qvn_session_", rating.key) + QStringLiteral("_star_%1").arg(n));
            star->setAutoRaise(true);
            // Copied for the handler, which runs long after the loop's row reference has gone.
            const QString key = rating.key;
            connect(star, &QToolButton::clicked, this, [this, key, n] {
                // Stores the number of the clicked star. Clicking the same star again keeps the
                // rating and does not clear it.
                ratingOf(key) = n;
                render();
            });
            // Stars count from 1 and slots from 0, so star 3 sits in slot 2.
            m_stars[rating.key][size_t(n - 1)] = star;
            row->addWidget(star);
        }
        column->addLayout(row);
    }

    m_issuesCaption = kitLook::label(kitLook::TextStyle::subheadline, form);
    column->addWidget(m_issuesCaption);
    for (const endForm::Row& issue : endForm::issues()) {
        auto* box = new QCheckBox(form);
        box->setObjectName(name("qvn_session_issue_", issue.key));
        const QString key = issue.key;
        // No render() is needed here, since the check box draws its own tick and nothing else on
        // the form depends on the issues.
        connect(box, &QCheckBox::toggled, this,
                [this, key](bool ticked) { m_feedback.issues = endForm::withIssue(m_feedback.issues, key, ticked); });
        m_issueBoxes[issue.key] = box;
        column->addWidget(box);
    }
    // These fields have no change handler; submit() reads their text when the questionnaire is
    // sent.
    for (const endForm::Row& comment : endForm::comments()) {
        auto* field = new QLineEdit(form);
        field->setObjectName(name("qvn_session_", comment.key));
        m_comments[comment.key] = field;
        column->addWidget(field);
    }

    m_demandCaption = kitLook::label(kitLook::TextStyle::caption, form);
    kitLook::setSecondary(m_demandCaption);
    column->addWidget(m_demandCaption);
    for (const endForm::Row& question : endForm::questions()) {
        m_questionLabels[question.key] = kitLook::label(kitLook::TextStyle::caption, form);
        column->addWidget(m_questionLabels[question.key]);
        auto* row = new QHBoxLayout;
        for (size_t i = 0; i < answerOrder.size(); ++i) {
            auto* button = new QPushButton(form);
            button->setObjectName(name("qvn_session_", question.key) + u'_' + tavrin::enumToString(answerOrder[i]));
            const QString key = question.key;
            const DemandAnswer answer = answerOrder[i];
            connect(button, &QPushButton::clicked, this, [this, key, answer] {
                // Replaces any earlier answer to this question. Another click on the same button
                // leaves it chosen, so an answer can be changed but not withdrawn.
                answerOf(key) = answer;
                render();
            });
            m_answers[question.key][i] = button;
            row->addWidget(button);
        }
        row->addStretch();
        column->addLayout(row);
    }

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_keep = new QPushButton(form);
    m_keep->setObjectName(QStringLiteral("qvn_session_keep"));
    m_end = new QPushButton(form);
    m_end->setObjectName(QStringLiteral("qvn_session_end_button"));
    m_end->setDefault(true);
    // Leaves state and answers untouched; the dialog stays up until its presenter acts on the
    // signal.
    connect(m_keep, &QPushButton::clicked, this, &QVNSessionEndDialog::closeRequested);
    connect(m_end, &QPushButton::clicked, this, [this] {
        // render() also disables the button outside editing; this check holds the same rule at the
        // call, so that one session is not submitted twice.
        if (m_state == State::editing)
            submit();
    });
    kitLook::pressOnReturn(form, m_end);
    actions->addWidget(m_keep);
    actions->addWidget(m_end);
    column->addLayout(actions);
    return form;
}

// Builds the page that replaces the form after submitting. Its closing words are filled in by
// render(), because they depend on what became of the questionnaire.
QWidget* QVNSessionEndDialog::buildDone()
{
    auto* done = new QWidget;
    auto* column = new QVBoxLayout(done);
    column->setContentsMargins(0, 0, 0, 0);
    m_thanks = kitLook::label(kitLook::TextStyle::title, done);
    m_closingWords = kitLook::label(kitLook::TextStyle::caption, done);
    m_closingWords->setObjectName(QStringLiteral("qvn_session_closing_words"));
    kitLook::setSecondary(m_closingWords);
    column->addWidget(m_thanks);
    column->addWidget(m_closingWords);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_close = new QPushButton(done);
    m_close->setObjectName(QStringLiteral("qvn_session_close"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QVNSessionEndDialog::closeRequested);
    kitLook::pressOnReturn(done, m_close);
    row->addWidget(m_close);
    column->addLayout(row);
    return done;
}

// Maps a row key to the field that stores its rating. It returns a reference so that the star
// handler can write through it and render() can read through it. A key not named here lands on the
// overall rating, so a new rating row needs its own branch or it would share that field.
int& QVNSessionEndDialog::ratingOf(const QString& key)
{
    if (key == u"stability")
        return m_feedback.stability;
    if (key == u"usability")
        return m_feedback.usability;
    if (key == u"testingExperience")
        return m_feedback.testingExperience;
    return m_feedback.overall;
}

// Does the same for the demand questions, whose answers live outside m_feedback and stay empty
// until a button is clicked. An unnamed key falls through to m_wouldUse.
std::optional<DemandAnswer>& QVNSessionEndDialog::answerOf(const QString& key)
{
    if (key == u"wouldPay")
        return m_wouldPay;
    if (key == u"wouldRecommend")
        return m_wouldRecommend;
    return m_wouldUse;
}

// Rewrites the whole view from the member state, so it can be called repeatedly and in any state.
// Typed comments and ticked boxes survive, because it sets only their placeholders and labels.
void QVNSessionEndDialog::render()
{
    m_heading->setText(QVNL10n::text(u"⏏ End Testing Session", u"⏏ Testsitzung beenden"));
    // The form stays visible while sending and gives way only when the state is done.
    m_form->setVisible(m_state != State::done);
    m_done->setVisible(m_state == State::done);

    m_summaryCaption->setText(QVNL10n::text(u"Your testing session summary:", u"Deine Sitzung im Überblick:"));
    // Until a snapshot has arrived, or when there is none, the tiles show the values of a
    // default-made one.
    const SessionSnapshot figures = m_snapshot.value_or(SessionSnapshot{});
    m_tileValues[0]->setText(endForm::formattedDuration(figures.foregroundSeconds));
    m_tileValues[1]->setText(QString::number(figures.uniqueScreens));
    m_tileValues[2]->setText(QString::number(figures.bugsReported));
    m_tileLabels[0]->setText(QVNL10n::text(u"Session Duration", u"Dauer"));
    m_tileLabels[1]->setText(QVNL10n::text(u"Screens Visited", u"Bildschirme"));
    m_tileLabels[2]->setText(QVNL10n::text(u"Bugs Reported", u"Fehler gemeldet"));

    m_rateCaption->setText(QVNL10n::text(u"Please rate your testing experience:", u"Wie war das Testen für dich?"));
    const QColor lit(0xF5, 0xB7, 0x01);
    const QColor unlit = palette().color(QPalette::PlaceholderText);
    for (const endForm::Row& rating : endForm::ratings()) {
        m_ratingLabels[rating.key]->setText(rating.label);
        const int value = ratingOf(rating.key);
        for (int n = 1; n <= 5; ++n) {
            QToolButton* star = m_stars[rating.key][size_t(n - 1)];
            // Fills the stars up to the rating: a value of 3 gives three filled and two hollow
            // ones.
            star->setText(value >= n ? QStringLiteral("★") : QStringLiteral("☆"));
            tint(star, value >= n ? lit : unlit);
            star->setAccessibleName(rating.label + QStringLiteral(": ") + QString::number(n)
                                    + QVNL10n::text(u" of 5 stars", u" von 5 Sternen"));
        }
    }
    m_issuesCaption->setText(
        QVNL10n::text(u"Did you encounter any of the following issues?", u"Ist dir eins davon begegnet?"));
    for (const endForm::Row& issue : endForm::issues())
        m_issueBoxes[issue.key]->setText(issue.label);
    for (const endForm::Row& comment : endForm::comments())
        m_comments[comment.key]->setPlaceholderText(comment.label);
    m_demandCaption->setText(
        QVNL10n::text(u"Three quick questions — they help the app's team, answering is optional.",
                      u"Drei kurze Fragen — sie helfen dem Team der App, antworten ist freiwillig."));
    const QColor accent = palette().color(QPalette::Highlight);
    for (const endForm::Row& question : endForm::questions()) {
        m_questionLabels[question.key]->setText(question.label);
        const std::optional<DemandAnswer> chosen = answerOf(question.key);
        for (size_t i = 0; i < answerOrder.size(); ++i) {
            QPushButton* button = m_answers[question.key][i];
            button->setText(endForm::answerLabel(answerOrder[i]));
            // An empty optional equals no answer, so an unanswered question has no button
            // highlighted or bold.
            tint(button, chosen == answerOrder[i] ? accent : unlit);
            QFont font = button->font();
            font.setBold(chosen == answerOrder[i]);
            button->setFont(font);
        }
    }
    m_keep->setText(QVNL10n::text(u"Keep testing", u"Weiter testen"));
    m_end->setText(m_state == State::sending ? QVNL10n::text(u"Ending…", u"Beende …")
                                             : QVNL10n::text(u"End Session", u"Sitzung beenden"));
    // Ties the button to the editing state; once a submission begins it is not enabled again, as
    // nothing sets the state back.
    m_end->setEnabled(m_state == State::editing);

    m_thanks->setText(QVNL10n::text(u"Thank You for Testing!", u"Danke fürs Testen!"));
    // Also runs before anything was submitted, with an empty fate; that text stays unseen because
    // the page is still hidden.
    m_closingWords->setText(endForm::closingWords(m_fate));
    m_close->setText(QVNL10n::text(u"Close", u"Schließen"));
}

// Runs on each show event, so the figures are fetched again when the dialog reappears. The
// coroutine returns at its first suspension and does not hold up showing.
void QVNSessionEndDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadSnapshot();
}

QCoro::Task<> QVNSessionEndDialog::loadSnapshot()
{
    // The dialog may be destroyed during the wait below. The guarded pointer then turns null, and
    // the coroutine ends without touching a member.
    QPointer<QVNSessionEndDialog> self(this);
    auto loading = m_calls.sessionSnapshot();
    const std::optional<SessionSnapshot> snapshot = co_await loading;
    if (!self)
        co_return;
    // An empty result also replaces earlier figures, which sends the tiles back to their default
    // values.
    m_snapshot = snapshot;
    render();
}

// Sends the answers, waits for the outcome and switches to the thank-you page. The page appears
// whether the call succeeds, throws a standard exception or is skipped for lack of a kit; the
// difference is carried by the fate alone.
QCoro::Task<> QVNSessionEndDialog::submit()
{
    QPointer<QVNSessionEndDialog> self(this);
    // Set before the first suspension, so that a second click or Return during the wait finds the
    // state no longer editing.
    m_state = State::sending;
    render();
    SessionEnd end;
    // Works on a copy: the comments are added to what is sent, while m_feedback keeps just the
    // ratings and issues.
    end.feedback = m_feedback;
    end.feedback.liked = m_comments[QStringLiteral("liked")]->text();
    end.feedback.disliked = m_comments[QStringLiteral("disliked")]->text();
    end.feedback.suggestions = m_comments[QStringLiteral("suggestions")]->text();
    end.wouldUse = m_wouldUse;
    end.wouldPay = m_wouldPay;
    end.wouldRecommend = m_wouldRecommend;
    // The three comments can be dereferenced because they were assigned just above, even if the
    // fields were blank.
    end.demandComment = endForm::demandComment(*end.feedback.liked, *end.feedback.disliked, *end.feedback.suggestions);
    std::optional<FeedbackFate> fate;
    if (m_calls.hasKit()) {
        // A local copy lives in the coroutine's own frame and so stays valid if the dialog is
        // destroyed during the wait.
        const FeedbackViewCalls calls = m_calls;
        try {
            // Both the call and the wait stand inside the try, so an exception from either one
            // ends up as an empty fate.
            auto ending = calls.endSession(std::move(end));
            fate = co_await ending;
        } catch (const std::exception&) {
            // The questionnaire was not even queued: nothing was sent.
            fate.reset();
        }
    }
    if (!self)
        co_return;
    // Fate and state are both set before rendering, so the closing words match the outcome when
    // the page first appears.
    m_fate = fate;
    m_state = State::done;
    render();
}

} // namespace tavrin::quillon
