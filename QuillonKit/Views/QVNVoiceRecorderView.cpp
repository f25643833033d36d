/*
 * Builds one fixed set of widgets and lets the recorder's phase decide which of them show. A
 * tester's press leads either to a recording, which extract() reads from its file and sends off,
 * or to draft(), which sends the screenshot; both go through askService() and end in resultReady
 * or in the error phase. Requests are coroutines that can outlive the view, so they work on copies
 * and check a guarded pointer before touching it again. The signals carry the outcome to the
 * owner, and the view does not close itself.
 */
#include "QuillonKit/Views/QVNVoiceRecorderView.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Voice/MultimediaAudioInput.h"
#include "QuillonKit/Voice/QVNVoiceLanguages.h"
#include "QuillonKit/Voice/VoiceRecorderTexts.h"
#include "common/BoundedRead.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace texts = voiceRecorderTexts;
using Phase = QVNVoiceRecorder::Phase;

namespace {

// Three minutes of 64 kbit/s AAC are under 2 MiB; anything far larger is no note of ours.
constexpr qint64 recordingCap = qint64(16) << 20;
// The order here is the order on screen: the first two fill the upper row of the grid, the last
// two the lower.
constexpr QVNQuickAction quickActions[] = {QVNQuickAction::broken, QVNQuickAction::confusing,
                                           QVNQuickAction::looksBroken, QVNQuickAction::missing};

// Changes one colour role on a copy of the widget's palette and leaves the other roles as they
// were.
void tint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

QVNVoiceRecorderView::QVNVoiceRecorderView(std::optional<QByteArray> screenshotPNG, Parts parts, QWidget* parent)
    : QWidget(parent),
      m_calls(std::move(parts.calls)),
      m_screenshotPNG(std::move(screenshotPNG)),
      m_recorder(new QVNVoiceRecorder(std::move(parts.input), std::move(parts.pacing), this)),
      m_language(QVNVoiceLanguages::saved())
{
    setObjectName(QStringLiteral("qvn_voice_recorder"));
    // Must come before the connections and the first render(), which dereference the widgets made
    // here.
    build();
    // Redraws before passing the phase on, so a listener finds the view already in its new state.
    connect(m_recorder, &QVNVoiceRecorder::phaseChanged, this, [this](Phase phase) {
        render();
        Q_EMIT phaseChanged(phase);
    });
    connect(m_recorder, &QVNVoiceRecorder::elapsedChanged, this, &QVNVoiceRecorderView::render);
    if (m_calls.access)
        connect(m_calls.access, &QVNAccessModel::handleChanged, this, &QVNVoiceRecorderView::render);
    // Also gives the kind buttons their texts, without which the size hints measured next would be
    // too small.
    render();
    // At least 360 wide, and wide enough for the row of report kinds.
    int kindsWidth = 0;
    for (const auto& [wire, button] : m_kinds)
        kindsWidth += button->sizeHint().width() + 6;
    // The 6 is the spacing after each button and the 40 the left and right margins of 20. Three
    // buttons of 90 give 3 * 96 + 40 = 328, so 360 holds; three of 110 give 388, which wins.
    setMinimumWidth(std::max(360, kindsWidth + 40));
}

QVNVoiceRecorderView::Parts QVNVoiceRecorderView::systemParts(QVNKitContext& context)
{
    return Parts{FeedbackViewCalls::live(context), std::make_shared<MultimediaAudioInput>(), ViewPacing::system()};
}

QString QVNVoiceRecorderView::label(QVNQuickAction action)
{
    return texts::quickActionLabel(action);
}

// Creates the widgets, their layout and their click handlers once. Texts and visibility are left
// to render(), so a new widget that changes with the phase needs a line there as well.
void QVNVoiceRecorderView::build()
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->setContentsMargins(20, 20, 20, 20);
    m_title = kitLook::label(kitLook::TextStyle::headline, this);
    m_title->setObjectName(QStringLiteral("qvn_voice_title"));
    m_reportingAs = kitLook::label(kitLook::TextStyle::caption, this);
    m_reportingAs->setObjectName(QStringLiteral("qvn_reporting_as"));
    kitLook::setSecondary(m_reportingAs);
    m_message = kitLook::label(kitLook::TextStyle::caption, this);
    m_message->setObjectName(QStringLiteral("qvn_voice_message"));
    kitLook::setSecondary(m_message);
    for (QLabel* text : {m_title, m_reportingAs, m_message}) {
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }

    m_choices = new QWidget(this);
    auto* choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(6);
    kinds->addStretch();
    for (const QVNVoiceLanguages::Kind& kind : QVNVoiceLanguages::preClassifications()) {
        auto* button = new QPushButton(m_choices);
        button->setObjectName(QStringLiteral("qvn_voice_kind_") + kind.wire);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // The click handler outlives the loop, so it captures a copy of the wire name and not the
        // loop's reference.
        const QString wire = kind.wire;
        connect(button, &QPushButton::clicked, this, [this, wire] {
            m_preClassification = wire;
            render();
        });
        m_kinds[kind.wire] = button;
        kinds->addWidget(button);
    }
    kinds->addStretch();
    choices->addLayout(kinds);
    m_languageMenu = new QToolButton(m_choices);
    m_languageMenu->setObjectName(QStringLiteral("qvn_voice_language"));
    m_languageMenu->setPopupMode(QToolButton::InstantPopup);
    // A tool button does not take ownership of its menu; the parent given here is what deletes it.
    m_languageMenu->setMenu(new QMenu(m_languageMenu));
    choices->addWidget(m_languageMenu, 0, Qt::AlignCenter);
    column->addWidget(m_choices);

    m_elapsed = kitLook::label(kitLook::TextStyle::title, this);
    m_elapsed->setObjectName(QStringLiteral("qvn_voice_elapsed"));
    m_elapsed->setAlignment(Qt::AlignCenter);
    // Digits of equal width keep the centred time from shifting as it counts.
    QFont digits = m_elapsed->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    m_elapsed->setFont(digits);
    column->addWidget(m_elapsed);

    m_quickActions = new QWidget(this);
    auto* quick = new QVBoxLayout(m_quickActions);
    quick->setContentsMargins(0, 0, 0, 0);
    quick->setSpacing(8);
    m_quickCaption = kitLook::label(kitLook::TextStyle::caption, m_quickActions);
    kitLook::setSecondary(m_quickCaption);
    quick->addWidget(m_quickCaption);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int slot = 0;
    for (const QVNQuickAction action : quickActions) {
        auto* button = new QPushButton(m_quickActions);
        button->setObjectName(QStringLiteral("qvn_quick_") + tavrin::enumToString(action));
        // An explicit minimum replaces the one derived from the text, so long labels can't force
        // the whole view wider.
        button->setMinimumWidth(10);
        connect(button, &QPushButton::clicked, this, [this, action] { draft(action); });
        m_quickButtons[action] = button;
        // Two columns filled row by row: slot 2 lands in row 1, column 0, and slot 3 in row 1,
        // column 1.
        grid->addWidget(button, slot / 2, slot % 2);
        ++slot;
    }
    quick->addLayout(grid);
    column->addWidget(m_quickActions);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("qvn_voice_progress"));
    // An empty range makes the bar a busy indicator, as there is no progress to measure.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("qvn_voice_record"));
    // The side of 96 goes with the 48px corner radius in render(): half the side makes a circle,
    // so change both together.
    m_record->setFixedSize(96, 96);
    QFont symbol = m_record->font();
    symbol.setPointSize(34);
    symbol.setBold(true);
    m_record->setFont(symbol);
    connect(m_record, &QPushButton::clicked, this, &QVNVoiceRecorderView::pressRecord);
    column->addWidget(m_record, 0, Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_retry = new QPushButton(this);
    m_retry->setObjectName(QStringLiteral("qvn_voice_retry"));
    // A remembered quick action is drafted again from the screenshot; without one, the kept
    // recording is read and sent again.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_quickAction)
            draft(*m_quickAction);
        else
            extract();
    });
    m_manual = new QPushButton(this);
    m_manual->setObjectName(QStringLiteral("qvn_voice_manual"));
    // Empty fields are the signal for filling in by hand. The language still goes along, so the
    // choice made here is not lost.
    connect(m_manual, &QPushButton::clicked, this, [this] {
        m_recorder->discard();
        Q_EMIT resultReady(std::nullopt, m_language);
    });
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("qvn_voice_cancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_recorder->discard();
        Q_EMIT cancelled();
    });
    buttons->addWidget(m_retry);
    buttons->addWidget(m_manual);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
}

// Derives the whole view from the recorder's phase and the current choices, and may run at any
// time, including on each tick of the elapsed time. Idle shows the choices and the record button,
// recording the time and the stop button, processing the busy bar, and error the ways out.
// Handlers change the state and then call this, so they needn't adjust widgets themselves.
void QVNVoiceRecorderView::render()
{
    const Phase phase = m_recorder->phase();
    m_title->setText(texts::title(phase));
    const std::optional<QString> handle = QVNAccessModel::handleOf(m_calls.access);
    m_reportingAs->setVisible(handle.has_value());
    if (handle)
        m_reportingAs->setText(QStringLiteral("👤 ") + QVNL10n::text(u"Reporting as ", u"Du meldest als ") + *handle);
    // An error phase without a message leaves the line empty. In the other phases the wording
    // depends on whether a quick action was chosen.
    m_message->setText(phase == Phase::error ? m_recorder->errorMessage().value_or(QString())
                                             : texts::message(phase, m_quickAction.has_value()));

    m_choices->setVisible(phase == Phase::idle);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (const QVNVoiceLanguages::Kind& kind : QVNVoiceLanguages::preClassifications()) {
        // build() filled the map from the same list, so the lookup finds a button. A kind missing
        // there would yield a null pointer, which the next line would dereference.
        QPushButton* button = m_kinds[kind.wire];
        button->setText(kind.label);
        tint(button, QPalette::ButtonText, kind.wire == m_preClassification ? accent : secondary);
    }
    const auto languages = QVNVoiceLanguages::all();
    // The first entry stands in when the chosen code matches none, for example a saved one that is
    // no longer offered. The list must therefore not be empty.
    const QVNVoiceLanguages::Language* current = &languages.front();
    for (const auto& language : languages)
        if (language.code == m_language) {
            current = &language;
            break;
        }
    m_languageMenu->setText(current->flag + u' ' + current->label);
    m_languageMenu->setAccessibleName(QVNL10n::text(u"Choose language", u"Sprache wählen"));
    QMenu* menu = m_languageMenu->menu();
    // The entries are rebuilt on each render so that the check mark and the labels follow the
    // current choice; without clearing, they would pile up.
    menu->clear();
    for (const auto& language : languages) {
        QAction* entry = menu->addAction(language.flag + u' ' + language.label);
        entry->setCheckable(true);
        entry->setChecked(language.code == m_language);
        // The list is local to this call, so the handler needs its own copy of the code.
        const std::optional<QString> code = language.code;
        connect(entry, &QAction::triggered, this, [this, code] { chooseLanguage(code); });
    }

    m_elapsed->setVisible(phase == Phase::recording);
    m_elapsed->setText(m_recorder->elapsedText());
    // Quick actions are drafted from the picture, so without one the whole block stays hidden,
    // even when idle.
    m_quickActions->setVisible(phase == Phase::idle && m_screenshotPNG.has_value());
    m_quickCaption->setText(
        QVNL10n::text(u"Or with one tap — we read the screen:", u"Oder mit einem Tipp — wir lesen den Bildschirm:"));
    for (const auto& [action, button] : m_quickButtons)
        button->setText(texts::quickActionButton(action));

    m_progress->setVisible(phase == Phase::processing);
    m_record->setVisible(phase == Phase::idle || phase == Phase::recording);
    const bool recording = phase == Phase::recording;
    m_record->setText(recording ? QStringLiteral("■") : QStringLiteral("🎙"));
    m_record->setAccessibleName(recording ? QVNL10n::text(u"Stop recording", u"Aufnahme stoppen")
                                          : QVNL10n::text(u"Start recording", u"Aufnahme starten"));
    m_record->setStyleSheet(QStringLiteral("QPushButton { border-radius: 48px; color: white; background: %1; }")
                                .arg(recording ? QStringLiteral("#D72C2C") : accent.name()));

    // There must be something to send again. If recording failed before a file existed and no
    // quick action was chosen, the error page offers just manual entry and cancel.
    const bool canRetry = m_quickAction.has_value() || m_recorder->hasRecording();
    m_retry->setVisible(phase == Phase::error && canRetry);
    m_retry->setText(QVNL10n::text(u"Try again", u"Nochmal versuchen"));
    m_manual->setVisible(phase == Phase::error);
    m_manual->setText(QVNL10n::text(u"Fill in manually", u"Manuell ausfüllen"));
    m_cancel->setText(QVNL10n::text(u"Cancel", u"Abbrechen"));
    // With the record, retry and manual buttons hidden while processing, disabling this one too
    // means no button can start a second request or discard the recording during an upload.
    m_cancel->setEnabled(phase != Phase::processing);
}

// Saves the choice as well, so the next recorder view starts with it. A request already under way
// keeps the language it was sent with.
void QVNVoiceRecorderView::chooseLanguage(const std::optional<QString>& code)
{
    m_language = code;
    QVNVoiceLanguages::setSaved(code);
    render();
}

void QVNVoiceRecorderView::pressRecord()
{
    // The recorder calls back later, when the view may be gone; the guarded pointer turns that
    // call into nothing.
    QPointer<QVNVoiceRecorderView> self(this);
    const auto thenExtract = [self] {
        if (self)
            self->extract();
    };
    // One button toggles between the two. Both calls take the same follow-up, so a recording ended
    // by the limit can go on to extraction just like one stopped by hand.
    if (m_recorder->phase() == Phase::recording)
        m_recorder->stop(thenExtract);
    else
        m_recorder->start(recordingLimitSeconds, thenExtract);
}

// Reads the recording from its file, sends it with the language and report kind, and emits the
// fields. The file is read anew on each call, which is what lets a retry work from the kept
// recording.
QCoro::Task<> QVNVoiceRecorderView::extract()
{
    QPointer<QVNVoiceRecorderView> self(this);
    std::optional<QByteArray> audio;
    if (const std::optional<QString>& path = m_recorder->filePath())
        audio = files::readAll(*path, recordingCap);
    // Covers both a recorder without a file and a file that gave no data; the service is not asked
    // in either case.
    if (!audio) {
        m_recorder->fail(texts::noRecording());
        co_return;
    }
    m_recorder->setPhase(Phase::processing);
    // Copies, because the view can be destroyed or the language changed while the request waits.
    // The result is then reported with the language it was asked in.
    const FeedbackViewCalls calls = m_calls;
    const std::optional<QString> language = m_language;
    const QString kind = m_preClassification;
    auto asking = askService([calls, audio, language, kind] { return calls.extractVoice(*audio, language, kind); },
                             texts::extractionFailed);
    const std::optional<VoiceBugExtractResponse> fields = co_await asking;
    // A failed upload keeps the recording for "Try again".
    if (!self || !fields)
        co_return;
    // Reached with fields in hand, so the recording has served its purpose. It is dropped before
    // the signal because a listener may replace or close this view.
    m_recorder->discard();
    Q_EMIT resultReady(fields, language);
}

// The one-tap counterpart of extract(): it sends the screenshot and the action in place of audio
// and does nothing without a screenshot.
QCoro::Task<> QVNVoiceRecorderView::draft(QVNQuickAction action)
{
    if (!m_screenshotPNG)
        co_return;
    QPointer<QVNVoiceRecorderView> self(this);
    // Set before the phase changes, since render() picks the processing message by it and the
    // retry button needs it if the request fails.
    m_quickAction = action;
    m_recorder->setPhase(Phase::processing);
    render();
    const FeedbackViewCalls calls = m_calls;
    const std::optional<QString> language = m_language;
    const QByteArray screenshot = *m_screenshotPNG;
    auto asking = askService(
        [calls, action, screenshot, language] { return calls.quickDraft(action, screenshot, language); },
        texts::draftFailed);
    const std::optional<VoiceBugExtractResponse> fields = co_await asking;
    // askService() has already put a failure on screen, so there is nothing left to do here but
    // stop.
    if (!self || !fields)
        co_return;
    Q_EMIT resultReady(fields, language);
}

// Runs one service call for extract() and draft() and turns an exception from it into a message on
// the recorder and an empty result. Callers thus check for fields instead of catching, and
// failureText lets each word its own failure.
QCoro::Task<std::optional<VoiceBugExtractResponse>>
QVNVoiceRecorderView::askService(std::function<QCoro::Task<VoiceBugExtractResponse>()> call,
                                 QString (*failureText)(const std::exception_ptr&))
{
    if (!m_calls.hasKit()) {
        m_recorder->fail(texts::kitNotRunning());
        co_return std::nullopt;
    }
    QPointer<QVNVoiceRecorderView> self(this);
    std::optional<VoiceBugExtractResponse> fields;
    std::exception_ptr failure;
    try {
        // The callable is a parameter held in this coroutine's frame, so the audio or screenshot
        // its lambda captured lives until the wait is over.
        auto asking = call();
        fields = co_await asking;
    } catch (...) {
        failure = std::current_exception();
    }
    // A call that succeeds sets fields, so empty fields here mean that an exception was caught. If
    // the view died meanwhile, its recorder went with it and the failure is not shown.
    if (self && !fields)
        m_recorder->fail(failureText(failure));
    co_return fields;
}

} // namespace tavrin::quillon
