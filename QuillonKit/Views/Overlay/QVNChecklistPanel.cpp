/*
 * Shows a tester's checklist as a card with one header and three bodies: the task list, the steps
 * of the open task, and a short line for the collapsed card. The constructor builds the frame of
 * each once; refresh() then fills them from the model and decides which is visible. Taps on
 * verdicts and typed notes go into the model, and the widgets are set from it again, so the model
 * holds the answers. The card itself keeps only view state, such as whether it is collapsed and
 * which step's note is open. Sending is a coroutine that may finish after the card is gone.
 */
#include "QuillonKit/Views/Overlay/QVNChecklistPanel.h"

#include "QuillonKit/Checklists/ChecklistTaskRows.h"
#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/ChecklistTaskDelegate.h"
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

constexpr int cardRadius = 14;
// An upper limit only: the card may become narrower than this.
constexpr int cardWidth = 460;

using kitLook::TextStyle;

QToolButton* iconButton(OverlayGlyph glyph, QSize size, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    button->setIconSize(QSize(14, 14));
    button->setIcon(overlayGlyph::icon(glyph, button->palette().color(QPalette::ButtonText), 14));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* styled(TextStyle style, QWidget* parent, qreal shrink = 1.0)
{
    QLabel* label = kitLook::label(style, parent);
    if (shrink != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * shrink);
        label->setFont(font);
    }
    return label;
}

// The caption2 style: a step below the caption.
QLabel* caption2(QWidget* parent)
{
    QLabel* label = styled(TextStyle::caption, parent, 0.92);
    kitLook::setSecondary(label);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain QFrame line is drawn in the WindowText role, so fading that role fades the line and
    // still follows the theme's text colour.
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.12);
    palette.setColor(QPalette::WindowText, colour);
    line->setPalette(palette);
    return line;
}

// A divider indented 12 on its leading side.
QWidget* indentedDivider(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 0, 0, 0);
    row->addWidget(divider(holder));
    return holder;
}

// Identifies the content the step widgets were built from. A task "a" without a description and
// with steps "x" and "y" gives a, 0x1F, 0x1E, x, 0x1E, y; the separators keep "xy" as one step
// apart from "x" and "y" as two. The title is left out because refreshHeader() sets it anew each
// time.
QString stepsKey(const ChecklistTask& task)
{
    QString key = task.id + u'\x1f' + task.description.value_or(QString());
    for (const QString& step : task.steps)
        key += u'\x1e' + step;
    return key;
}

} // namespace

// The model is held by reference and must outlive the card, also while a send is under way. Both
// callbacks are called without a test for empty, so the caller must supply them.
QVNChecklistPanel::QVNChecklistPanel(QVNChecklistModel& model, double maxHeight, std::function<void(QString)> onSent,
                                     std::function<void()> onClose, QWidget* parent)
    : QFrame(parent), m_model(model), m_maxHeight(maxHeight), m_onSent(std::move(onSent)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("qvn_checklist_panel"));
    setMaximumWidth(cardWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);

    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    m_header = header();
    card->addWidget(m_header);
    m_divider = divider(this);
    card->addWidget(m_divider);
    card->addWidget(listPage());
    card->addWidget(runPage());
    card->addWidget(collapsedLine());
    // Takes the spare height when a surrounding layout makes the card taller than its content,
    // which keeps the bodies directly under the header.
    card->addStretch(1);

    // Comes after all pages are built, because refresh() touches widgets of every one of them,
    // hidden or not.
    connect(&m_model, &QVNChecklistModel::changed, this, &QVNChecklistPanel::refresh);
    refresh();
}

QString QVNChecklistPanel::statusText(const QString& status)
{
    return ChecklistTaskRows::statusText(status);
}

QWidget* QVNChecklistPanel::header()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("qvn_checklist_header"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    m_collapse = iconButton(OverlayGlyph::chevronDown, QSize(28, 28), QStringLiteral("qvn_checklist_collapse"), bar);
    connect(m_collapse, &QToolButton::clicked, this, &QVNChecklistPanel::toggleCollapsed);
    m_back = iconButton(OverlayGlyph::chevronLeft, QSize(24, 28), QStringLiteral("qvn_checklist_back"), bar);
    connect(m_back, &QToolButton::clicked, this, [this] {
        // A note step is a bare number without its task. It is cleared before the model changes,
        // so that a refresh set off by that change can't open the note of the same step in another
        // task.
        m_noteStep.reset();
        m_model.backToList();
    });
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_title = styled(TextStyle::subheadline, bar);
    // The title stays on one line; refreshHeader() shortens it to the label's width.
    m_title->setWordWrap(false);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("qvn_checklist_title"));
    m_progress = caption2(bar);
    m_progress->setObjectName(QStringLiteral("qvn_checklist_progress"));
    // The stretches above and below keep the title vertically centred when the progress line is
    // hidden.
    titles->addStretch(1);
    titles->addWidget(m_title);
    titles->addWidget(m_progress);
    titles->addStretch(1);
    m_close = iconButton(OverlayGlyph::xmark, QSize(28, 28), QStringLiteral("qvn_checklist_close"), bar);
    connect(m_close, &QToolButton::clicked, this, [this] { m_onClose(); });
    row->addWidget(m_collapse);
    row->addWidget(m_back);
    row->addLayout(titles, 1);
    row->addSpacing(4);
    row->addWidget(m_close);
    return bar;
}

QWidget* QVNChecklistPanel::listPage()
{
    m_list = new QWidget(this);
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_sentLine = styled(TextStyle::caption, m_list);
    m_sentLine->setObjectName(QStringLiteral("qvn_checklist_sent"));
    m_sentLine->setContentsMargins(12, 6, 12, 6);
    setTextColour(m_sentLine, overlayGlyph::green);
    m_emptyLine = styled(TextStyle::callout, m_list);
    m_emptyLine->setObjectName(QStringLiteral("qvn_checklist_empty"));
    m_emptyLine->setContentsMargins(12, 12, 12, 12);
    kitLook::setSecondary(m_emptyLine);
    // Neither setModel() nor setItemDelegate() takes ownership, so the rows get the card as parent
    // and the delegate gets the view.
    m_rows = new ChecklistTaskRows(m_model, this);
    m_taskList = new QListView(m_list);
    m_taskList->setObjectName(QStringLiteral("qvn_checklist_tasks"));
    m_taskList->setModel(m_rows);
    m_taskList->setItemDelegate(new ChecklistTaskDelegate(m_taskList));
    m_taskList->setFrameShape(QFrame::NoFrame);
    m_taskList->setResizeMode(QListView::Adjust);
    m_taskList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_taskList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_taskList->setMouseTracking(true);
    // The card's fill is painted by paintEvent(), so view and viewport must stay transparent to
    // let it show through.
    m_taskList->viewport()->setAutoFillBackground(false);
    m_taskList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(m_taskList, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The row comes from the view's model while the task comes from the checklist model. A row
        // beyond the current tasks is ignored, as at() would throw for it.
        if (index.row() >= int(m_model.tasks().size()))
            return;
        m_noteStep.reset();
        m_model.open(m_model.tasks().at(std::size_t(index.row())));
    });
    // The list's height is the sum of its row heights, so it has to be worked out again whenever
    // the rows are reset, even without a refresh() after it.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &QVNChecklistPanel::fitHeights);
    column->addWidget(m_sentLine);
    column->addWidget(m_emptyLine);
    column->addWidget(m_taskList);
    return m_list;
}

QWidget* QVNChecklistPanel::runPage()
{
    m_run = new QWidget(this);
    auto* column = new QVBoxLayout(m_run);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stepScroll = new QScrollArea(m_run);
    m_stepScroll->setObjectName(QStringLiteral("qvn_checklist_steps"));
    m_stepScroll->setFrameShape(QFrame::NoFrame);
    m_stepScroll->setWidgetResizable(true);
    m_stepScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stepScroll->viewport()->setAutoFillBackground(false);
    m_error = styled(TextStyle::caption, m_run);
    m_error->setObjectName(QStringLiteral("qvn_checklist_error"));
    m_error->setContentsMargins(12, 6, 12, 0);
    kitLook::setFailure(m_error);
    auto* footer = new QWidget(m_run);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 12, 8);
    m_hint = caption2(footer);
    m_hint->setObjectName(QStringLiteral("qvn_checklist_hint"));
    m_send = new QPushButton(footer);
    m_send->setObjectName(QStringLiteral("qvn_checklist_send"));
    // Keeps the button from shrinking away while a send is running, when refreshRun() empties its
    // text to make room for the spinner.
    m_send->setMinimumWidth(60);
    kitLook::setProminent(m_send);
    m_send->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont bold = m_send->font();
    bold.setBold(true);
    m_send->setFont(bold);
    // A child of the button outside any layout, so refreshRun() has to place it. The range 0 to 0
    // turns the bar into a busy indicator without a percentage.
    m_sendSpinner = new QProgressBar(m_send);
    m_sendSpinner->setObjectName(QStringLiteral("qvn_checklist_sending"));
    m_sendSpinner->setRange(0, 0);
    m_sendSpinner->setTextVisible(false);
    m_sendSpinner->hide();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The flag tells sendRun() that the send came from the task page.
    connect(m_send, &QPushButton::clicked, this, [this] { sendRun(true); });
    row->addWidget(m_hint, 1);
    row->addWidget(m_send);
    column->addWidget(m_stepScroll);
    column->addWidget(m_error);
    column->addWidget(footer);
    return m_run;
}

// Holds two alternatives, of which refreshCollapsed() shows one: the next open step with its
// verdict pair, or, when no step is open, a closing text with its own send button.
QWidget* QVNChecklistPanel::collapsedLine()
{
    m_collapsedLine = new QWidget(this);
    auto* column = new QVBoxLayout(m_collapsedLine);
    column->setContentsMargins(12, 0, 12, 8);
    m_nextStep = new QWidget(m_collapsedLine);
    auto* next = new QHBoxLayout(m_nextStep);
    next->setContentsMargins(0, 0, 0, 0);
    next->setSpacing(8);
    m_nextCounter = styled(TextStyle::caption, m_nextStep);
    m_nextCounter->setObjectName(QStringLiteral("qvn_checklist_next_counter"));
    m_nextCounter->setWordWrap(false);
    kitLook::setSecondary(m_nextCounter);
    m_nextText = styled(TextStyle::caption, m_nextStep);
    m_nextText->setObjectName(QStringLiteral("qvn_checklist_next_text"));
    // Room for two lines: a line spacing of 15 gives 32 pixels. Longer step texts are cut off here
    // and can be read in full on the task page.
    m_nextText->setMaximumHeight(m_nextText->fontMetrics().lineSpacing() * 2 + 2);
    // Step 0 is only a placeholder, since steps count from 1. refreshCollapsed() stores the real
    // number before the pair is shown.
    m_nextPass = verdictButton(0, true, m_nextStep);
    m_nextFail = verdictButton(0, false, m_nextStep);
    next->addWidget(m_nextCounter);
    next->addWidget(m_nextText, 1);
    next->addSpacing(4);
    next->addWidget(m_nextPass);
    next->addWidget(m_nextFail);
    m_allChecked = new QWidget(m_collapsedLine);
    auto* done = new QHBoxLayout(m_allChecked);
    done->setContentsMargins(0, 0, 0, 0);
    m_allCheckedText = styled(TextStyle::caption, m_allChecked);
    m_sendCollapsed = new QPushButton(m_allChecked);
    m_sendCollapsed->setObjectName(QStringLiteral("qvn_checklist_send_collapsed"));
    kitLook::setProminent(m_sendCollapsed);
    m_sendCollapsed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_sendCollapsed, &QPushButton::clicked, this, [this] { sendRun(false); });
    done->addWidget(m_allCheckedText, 1);
    done->addWidget(m_sendCollapsed);
    column->addWidget(m_nextStep);
    column->addWidget(m_allChecked);
    return m_collapsedLine;
}

// The collapsed line's pair is told its step at each refresh; the task page's keeps its own.
QPushButton* QVNChecklistPanel::verdictButton(qint64 step, bool passed, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setCheckable(true);
    button->setFixedSize(32, 30);
    button->setIconSize(QSize(14, 14));
    button->setCursor(Qt::PointingHandCursor);
    // The number is kept as a property and read at the click instead of being captured, so that
    // one button can serve a different step after showVerdict().
    button->setProperty("qvnStep", step);
    connect(button, &QPushButton::clicked, this,
            [this, button, passed] { tapVerdict(button->property("qvnStep").toLongLong(), passed); });
    return button;
}

// Brings one button of a pair in line with the model: step number, names, icon and fill. For step
// 3 the pass button becomes "qvn_checklist_pass_3". It counts as selected only if a verdict exists
// and matches its side, so an unanswered step leaves both buttons pale.
void QVNChecklistPanel::showVerdict(QPushButton* button, qint64 step, bool passed)
{
    button->setProperty("qvnStep", step);
    const QString number = QString::number(step);
    button->setObjectName((passed ? u"qvn_checklist_pass_"_qs : u"qvn_checklist_fail_"_qs) + number);
    button->setAccessibleName(
        passed ? QVNL10n::text(u"Step ", u"Schritt ") + number + QVNL10n::text(u" works", u" klappt")
               : QVNL10n::text(u"Step ", u"Schritt ") + number + QVNL10n::text(u" does not work", u" klappt nicht"));
    const auto given = m_model.verdicts().find(step);
    const bool selected = given != m_model.verdicts().end() && given->second == passed;
    const QColor colour = passed ? overlayGlyph::green : overlayGlyph::red;
    // A checkable button flips itself on a click. Setting it from the model here makes the
    // recorded verdict win over that flip.
    button->setChecked(selected);
    button->setIcon(overlayGlyph::icon(passed ? OverlayGlyph::checkmark : OverlayGlyph::xmark,
                                       selected ? QColor(Qt::white) : colour, 14));
    QColor fill = colour;
    if (!selected)
        fill.setAlphaF(0.12);
    // The colour is written with its alpha, as plain #RRGGBB would lose the pale tint of the
    // unselected state. A selected pass button gets #ff2ea043.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; background: %1; }")
                              .arg(fill.name(QColor::HexArgb)));
}

// Builds the widgets for a task's steps from scratch and remembers the key they belong to.
// Verdicts, notes and localised texts are not set here; refreshRun() adds them, so it has to run
// afterwards.
void QVNChecklistPanel::rebuildSteps(const ChecklistTask& task)
{
    m_builtFor = stepsKey(task);
    // Cleared first: these entries point into the old content, which setWidget() deletes at the
    // end.
    m_steps.clear();
    m_stepContent = new QWidget;
    m_stepContent->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_stepContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_description = styled(TextStyle::caption, m_stepContent);
    m_description->setObjectName(QStringLiteral("qvn_checklist_description"));
    m_description->setContentsMargins(12, 8, 12, 0);
    kitLook::setSecondary(m_description);
    m_description->setText(task.description.value_or(QString()));
    m_description->setVisible(task.description && !task.description->isEmpty());
    column->addWidget(m_description);
    for (std::size_t i = 0; i < task.steps.size(); ++i) {
        // Steps are numbered from 1 in the model's verdicts and notes as well as on screen, so the
        // entry at index 0 is step 1.
        const qint64 step = qint64(i) + 1;
        StepControls controls;
        controls.block = new QWidget(m_stepContent);
        auto* block = new QVBoxLayout(controls.block);
        block->setContentsMargins(12, 8, 12, 8);
        block->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* number = styled(TextStyle::callout, controls.block);
        number->setWordWrap(false);
        number->setText(QString::number(step) + u'.');
        kitLook::setSecondary(number);
        QLabel* text = styled(TextStyle::callout, controls.block);
        text->setText(task.steps.at(i));
        controls.pass = verdictButton(step, true, controls.block);
        controls.fail = verdictButton(step, false, controls.block);
        controls.noteButton = new QToolButton(controls.block);
        controls.noteButton->setObjectName(u"qvn_checklist_note_button_"_qs + QString::number(step));
        controls.noteButton->setAutoRaise(true);
        controls.noteButton->setFixedSize(30, 30);
        connect(controls.noteButton, &QToolButton::clicked, this, [this, step] { toggleNote(step); });
        line->addWidget(number, 0, Qt::AlignTop);
        line->addWidget(text, 1, Qt::AlignTop);
        line->addSpacing(4);
        line->addWidget(controls.pass, 0, Qt::AlignTop);
        line->addWidget(controls.fail, 0, Qt::AlignTop);
        line->addWidget(controls.noteButton, 0, Qt::AlignTop);
        block->addLayout(line);
        controls.note = new QLineEdit(controls.block);
        controls.note->setObjectName(u"qvn_checklist_note_"_qs + QString::number(step));
        // textEdited fires only for the user's typing, not for setText(). The text that
        // refreshRun() puts into the field therefore doesn't come back to the model as an edit.
        connect(controls.note, &QLineEdit::textEdited, this,
                [this, step](const QString& typed) { m_model.setNote(step, typed); });
        block->addWidget(controls.note);
        column->addWidget(controls.block);
        column->addWidget(indentedDivider(m_stepContent));
        m_steps.push_back(controls);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the new content and deletes the previous one together
    // with its buttons and note fields.
    m_stepScroll->setWidget(m_stepContent);
}

// The single place where the view follows the model and the card's own state. An expanded card
// shows the list or the open task; a collapsed one shows its short line if a task is open, and
// otherwise just the header.
void QVNChecklistPanel::refresh()
{
    const bool open = m_model.current().has_value();
    // Rebuilding only for changed content keeps the note field alive, with its focus and cursor,
    // when a refresh comes while the user types. It has to precede refreshRun(), which walks the
    // step widgets.
    if (open && stepsKey(*m_model.current()) != m_builtFor)
        rebuildSteps(*m_model.current());
    refreshHeader();
    m_divider->setVisible(!m_collapsed);
    m_list->setVisible(!m_collapsed && !open);
    m_run->setVisible(!m_collapsed && open);
    m_collapsedLine->setVisible(m_collapsed && open);
    refreshList();
    if (open) {
        refreshRun();
        refreshCollapsed();
    }
    // Runs after the pages are filled, since an opened note field or a longer text changes the
    // height they ask for.
    fitHeights();
    // Laid out now, so that what a tap changed stands where it shows before the next paint.
    for (QLayout* part : findChildren<QLayout*>())
        part->activate();
    layout()->activate();
    // A floating card is as tall as what it shows; in a layout, the layout decides.
    if (!parentWidget() || !parentWidget()->layout())
        resize(width(), sizeHint().height());
}

void QVNChecklistPanel::refreshHeader()
{
    const std::optional<ChecklistTask>& task = m_model.current();
    m_collapse->setIcon(overlayGlyph::icon(m_collapsed ? OverlayGlyph::chevronUp : OverlayGlyph::chevronDown,
                                           palette().color(QPalette::ButtonText), 14));
    m_collapse->setAccessibleName(m_collapsed ? QVNL10n::text(u"Expand", u"Aufklappen")
                                              : QVNL10n::text(u"Collapse", u"Einklappen"));
    // The collapsed card offers no way back to the list; it has to be expanded first.
    m_back->setVisible(task && !m_collapsed);
    m_back->setAccessibleName(QVNL10n::text(u"All tasks", u"Alle Aufgaben"));
    m_close->setAccessibleName(QVNL10n::text(u"Close", u"Schließen"));
    const QString title = task ? task->title : QVNL10n::text(u"What to test", u"Was testen?");
    // At least 80 pixels are assumed, so a label that is still very narrow doesn't reduce the
    // title to almost nothing. The full title stays available as tooltip and accessible name.
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, std::max(80, m_title->width())));
    m_title->setToolTip(title);
    m_title->setAccessibleName(title);
    m_progress->setVisible(task.has_value());
    // With two of five steps answered this reads "2 of 5 steps checked".
    if (task)
        m_progress->setText(QString::number(m_model.answeredCount()) + QVNL10n::text(u" of ", u" von ")
                            + QString::number(task->steps.size())
                            + QVNL10n::text(u" steps checked", u" Schritten geprüft"));
}

void QVNChecklistPanel::refreshList()
{
    const std::optional<QString>& sent = m_model.lastStatus();
    m_sentLine->setVisible(sent.has_value());
    if (sent)
        m_sentLine->setText(QVNL10n::text(u"Sent — ", u"Gesendet — ") + statusText(*sent));
    // The loading text appears only while there are no tasks. If some are already there, they stay
    // visible during a reload.
    const bool empty = m_model.tasks().empty();
    m_emptyLine->setVisible(empty);
    m_emptyLine->setText(m_model.loading()
                             ? QVNL10n::text(u"Loading …", u"Lädt …")
                             : QVNL10n::text(u"Nothing to test right now.", u"Gerade gibt es nichts zu testen."));
    m_taskList->setVisible(!empty);
}

// Needs an open task, as it dereferences current() unchecked, and step widgets already built for
// that task. refresh() sees to both.
void QVNChecklistPanel::refreshRun()
{
    const ChecklistTask& task = *m_model.current();
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const qint64 step = qint64(i) + 1;
        StepControls& controls = m_steps.at(i);
        showVerdict(controls.pass, step, true);
        showVerdict(controls.fail, step, false);
        const auto typed = m_model.notes().find(step);
        const QString note = typed == m_model.notes().end() ? QString() : typed->second;
        controls.noteButton->setIcon(
            overlayGlyph::icon(note.isEmpty() ? OverlayGlyph::squareAndPencil : OverlayGlyph::textBubbleFill,
                               palette().color(QPalette::PlaceholderText), 16));
        controls.noteButton->setProperty("qvnGlyph", note.isEmpty() ? u"square.and.pencil"_qs : u"text.bubble.fill"_qs);
        controls.noteButton->setAccessibleName(QVNL10n::text(u"Note for step ", u"Notiz zu Schritt ")
                                               + QString::number(step));
        controls.note->setPlaceholderText(QVNL10n::text(u"What happened? (optional)", u"Was ist passiert? (optional)"));
        // Writing the same text again would move the cursor to the end, so the field is touched
        // only if it differs from the model.
        if (controls.note->text() != note)
            controls.note->setText(note);
        // There is one note step for the whole card, so at most one field is open. With none set,
        // the comparison is false for every step and all fields are hidden.
        controls.note->setVisible(m_noteStep == step);
    }
    m_error->setVisible(m_model.error().has_value());
    m_error->setText(m_model.error().value_or(QString()));
    m_hint->setText(m_model.answeredCount() < int(task.steps.size())
                        ? QVNL10n::text(u"Unchecked steps count as open.", u"Ungeprüfte Schritte bleiben offen.")
                        : QVNL10n::text(u"All steps checked.", u"Alle Schritte geprüft."));
    m_send->setEnabled(m_model.canSend());
    // During a send the spinner takes the place of the text; the accessible name below keeps the
    // button recognisable meanwhile.
    m_send->setText(m_model.sending() ? QString() : QVNL10n::text(u"Send", u"Senden"));
    m_send->setAccessibleName(QVNL10n::text(u"Send", u"Senden"));
    // A button of 60 by 30 leaves a bar of 44 by 10 at (8, 10).
    m_sendSpinner->setGeometry(m_send->rect().adjusted(8, 10, -8, -10));
    m_sendSpinner->setVisible(m_model.sending());
}

void QVNChecklistPanel::refreshCollapsed()
{
    const ChecklistTask& task = *m_model.current();
    const std::optional<qint64> next = m_model.nextOpenStep();
    m_nextStep->setVisible(next.has_value());
    m_allChecked->setVisible(!next);
    // Only the shown pair carries the step's names; the task page's pair is hidden meanwhile.
    if (next && m_collapsed) {
        m_nextCounter->setText(QString::number(*next) + u'/' + QString::number(task.steps.size()));
        // Step numbers start at 1 and the vector at 0: for step 2 of 5 the counter reads "2/5" and
        // the text comes from index 1.
        m_nextText->setText(task.steps.at(std::size_t(*next - 1)));
        showVerdict(m_nextPass, *next, true);
        showVerdict(m_nextFail, *next, false);
    } else {
        m_nextPass->setObjectName(QString());
        m_nextFail->setObjectName(QString());
    }
    m_allCheckedText->setText(QVNL10n::text(u"All steps checked.", u"Alle Schritte geprüft."));
    m_sendCollapsed->setText(QVNL10n::text(u"Send", u"Senden"));
    m_sendCollapsed->setEnabled(m_model.canSend());
}

// Gives both scrolling areas a fixed height: as tall as their content, but no taller than the
// limit passed to the constructor, beyond which they scroll.
void QVNChecklistPanel::fitHeights()
{
    int listHeight = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        listHeight += m_taskList->sizeHintForRow(row);
    m_taskList->setFixedHeight(std::min(listHeight, int(m_maxHeight)));
    if (m_stepContent) {
        // The step page gets less than the full limit but never under 80 pixels: a limit of 400
        // leaves 310, while 150 would leave 60 and is raised to 80.
        const int budget = int(std::max(m_maxHeight - 90, 80.0));
        // Wrapped step texts may need more than the size hint at the width they get.
        const int width = m_stepScroll->viewport()->width();
        const int wanted = std::max({m_stepContent->sizeHint().height(), m_stepContent->minimumSizeHint().height(),
                                     m_stepContent->hasHeightForWidth() ? m_stepContent->heightForWidth(width) : 0});
        m_stepScroll->setFixedHeight(std::min(wanted, budget));
    }
}

// Records a verdict and opens the note field for a failed step. The verdict is looked up again
// after set(), so the note opens only if the model really holds a fail for this step. A pass
// leaves an open note as it is.
void QVNChecklistPanel::tapVerdict(qint64 step, bool passed)
{
    m_model.set(step, passed);
    const auto given = m_model.verdicts().find(step);
    if (!passed && given != m_model.verdicts().end() && !given->second)
        m_noteStep = step;
    refresh();
}

void QVNChecklistPanel::toggleNote(qint64 step)
{
    // A second tap on the same step closes its note; a tap on another step moves the open note
    // there.
    if (m_noteStep == step)
        m_noteStep.reset();
    else
        m_noteStep = step;
    refresh();
    // Focus is set only after refresh() has made the field visible. The bound keeps a step number
    // beyond the built widgets from reaching at().
    if (m_noteStep && std::size_t(*m_noteStep) <= m_steps.size())
        m_steps.at(std::size_t(*m_noteStep - 1)).note->setFocus();
}

void QVNChecklistPanel::toggleCollapsed()
{
    // The model knows nothing of this flag and sends no signal for it, so the refresh is called
    // directly.
    m_collapsed = !m_collapsed;
    refresh();
}

// Sends the run and reports its status through the callback. The card may be destroyed while the
// coroutine is suspended, so after the co_await it is reached only through the guarded pointer.
QCoro::Task<> QVNChecklistPanel::sendRun(bool fromPage)
{
    // The send goes on when the card is closed meanwhile; the model outlives the card.
    QPointer<QVNChecklistPanel> alive(this);
    // Copied into the coroutine before it suspends, because reading the members afterwards would
    // go through a card that may no longer exist.
    auto onSent = m_onSent;
    QVNChecklistModel* model = &m_model;
    auto sending = model->send();
    const bool sent = co_await sending;
    // A failed send ends here: the callback isn't called and an open note stays open.
    if (!sent)
        co_return;
    if (alive && fromPage)
        alive->m_noteStep.reset();
    // Called even if the card has been closed in the meantime. "incomplete" stands in when the
    // model holds no status.
    onSent(model->lastStatus().value_or(u"incomplete"_qs));
    // Tested again, because the callback may itself have closed the card.
    if (alive)
        alive->refresh();
}

// Paints in layers: the nearly opaque card, the header band over it, and the border last so that
// neither fill covers it.
void QVNChecklistPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.96);
    painter.fillPath(shape, fill);
    // The header stays readable over whatever the card floats above.
    QPainterPath headerArea;
    headerArea.addRect(QRectF(m_header->geometry()));
    // Cutting the band to the card's shape keeps the rounded corners. The header is a direct
    // child, so its geometry is already in the card's coordinates.
    painter.fillPath(shape.intersected(headerArea), kitLook::barFill(palette()));
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

// The builder functions set no localised text of their own; that happens in the refresh functions,
// so a refresh is enough to change the card's language.
void QVNChecklistPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        refresh();
}

} // namespace tavrin::quillon
