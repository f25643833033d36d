/*
 * Builds the card for one project from a copy of its steering row. The constructor lays out the
 * header, then either the decided line with Undo or the row of verdict buttons, then the cost line
 * and a hidden merge form. Clicks go through choose(), which records a verdict at once or, for a
 * merge, opens the form to ask for the target first. The copied row is not refreshed afterwards,
 * so the header and choices keep the state they were built with; only the cost line updates
 * itself.
 */
#include "Tavrin/Steering/Views/DecisionBlock.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/Views/VerdictGlyph.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The buttons appear from left to right in this order.
constexpr PortfolioDecision::Verdict verdicts[] = {PortfolioDecision::Verdict::Weiter, PortfolioDecision::Verdict::Park,
                                                   PortfolioDecision::Verdict::Stopp,
                                                   PortfolioDecision::Verdict::Merge};

// The key text is put together from the verdict's letter: "p" becomes "Ctrl+Shift+P". Qt reads
// Ctrl as the Command key on macOS.
QKeySequence shortcut(PortfolioDecision::Verdict verdict)
{
    return QKeySequence(QStringLiteral("Ctrl+Shift+") + SteeringTexts::shortcutKey(verdict).toUpper());
}

// Only the proposed verdict gets a filled button. The empty style sheet for the others leaves them
// with the normal button look.
QString tinted(const QColor& color, bool proposed)
{
    if (!proposed)
        return {};
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %1; border-radius: 8px; "
                          "padding: 6px; }")
        .arg(color.name(), Color::onFill(color).name());
}

} // namespace

// The row is copied into the block, so the pointer into the store's rows is not kept past this
// call.
DecisionBlock* DecisionBlock::forProject(WibbeltStore& store, const QUuid& id, QWidget* parent)
{
    SteeringStore* steering = store.findSlice<SteeringStore>();
    const SteeringItem* row = steering ? steering->rows().steeringItem(id) : nullptr;
    return row ? new DecisionBlock(*steering, *row, parent) : nullptr;
}

DecisionBlock* DecisionBlock::forItem(WibbeltStore& store, SteeringItem item, QWidget* parent)
{
    SteeringStore* steering = store.findSlice<SteeringStore>();
    return steering ? new DecisionBlock(*steering, std::move(item), parent) : nullptr;
}

DecisionBlock::DecisionBlock(SteeringStore& steering, SteeringItem item, QWidget* parent)
    : QFrame(parent), m_steering(steering), m_item(std::move(item))
{
    setObjectName(QStringLiteral("DecisionBlock"));
    liveReachArea::commitsAtOnce(this); // each choice writes the user's decision into the record
    setStyleSheet(QStringLiteral("#DecisionBlock { background: rgba(128, 128, 128, 0.12); border-radius: 20px; }"));
    // The layout has to be installed before the build functions run, since they append to layout()
    // and some cast it to QVBoxLayout. Their call order is the order on the card from top to
    // bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    buildHeader();
    const QDateTime now = m_steering.now();
    // buildDecided() dereferences the decision, so it must be present as well as count at this
    // moment. A stored decision that no longer counts leads to the choices again.
    if (m_item.decision && m_item.hasDecision(now)) {
        buildDecided();
    } else {
        if (m_item.legacyDecided) {
            auto* note = new QLabel(
                QStringLiteral("Retired or frozen earlier. Decide again here if that has changed."));
            note->setFont(bfont(this, TextStyle::subheadline));
            note->setWordWrap(true);
            layout->addWidget(note);
        }
        buildChoices();
    }
    buildCostLine();
    buildMergeForm();
}

void DecisionBlock::buildHeader()
{
    const SteeringTexts::Header header = SteeringTexts::header(m_item, m_steering.now());
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* symbol = new VerdictGlyph(header.symbolVerdict, 18);
    m_title = new QLabel(header.title);
    m_title->setFont(bfont(this, TextStyle::headline));
    line->addWidget(symbol);
    line->addWidget(m_title);
    if (header.pill) {
        auto* pill = new QLabel(*header.pill);
        pill->setObjectName(QStringLiteral("pill"));
        pill->setFont(bfont(this, TextStyle::caption));
        pill->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.2); border-radius: 8px; padding: 2px 8px;"));
        line->addWidget(pill);
    }
    line->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(line);
    m_reasons = new QLabel(header.reasons);
    m_reasons->setWordWrap(true);
    m_reasons->setFont(bfont(this, TextStyle::subheadline));
    Color::setTextColor(m_reasons, Color::secondary(palette()));
    layout()->addWidget(m_reasons);
}

// m_undo is set only here, so undoButton() returns null while the choices are shown.
void DecisionBlock::buildDecided()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* line = new QLabel(SteeringTexts::decidedLine(*m_item.decision));
    line->setFont(bfont(this, TextStyle::subheadline));
    Color::setTextColor(line, Color::secondary(palette()));
    m_undo = new QPushButton(QStringLiteral("Undo"));
    connect(m_undo, &QPushButton::clicked, this, [this] { m_steering.decisions().undoDecision(m_item.id); });
    // The line wraps beside the button, so a narrow detail column does not scroll sideways.
    line->setWordWrap(true);
    row->addWidget(line, 1);
    row->addWidget(m_undo, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void DecisionBlock::buildChoices()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (Verdict verdict : verdicts) {
        const bool proposed = verdict == m_item.proposal.verdict;
        auto* button = new QPushButton(SteeringTexts::choiceLabel(verdict));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setShortcut(shortcut(verdict));
        button->setToolTip(PlatformText::shown(SteeringTexts::choiceHelp(verdict, proposed)));
        button->setStyleSheet(tinted(VerdictLook::color(verdict), proposed));
        // The verdict is captured by value because the loop variable is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this, [this, verdict] { choose(verdict); });
        row->addWidget(button);
        m_choices[verdict] = button;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The form is built in both states, so the merge field and button exist even when a decision is
// shown. It starts hidden with its button disabled, and choose() opens it.
void DecisionBlock::buildMergeForm()
{
    m_mergeForm = new QFrame(this);
    auto* form = new QVBoxLayout(m_mergeForm);
    form->setContentsMargins(14, 14, 14, 14);
    form->setSpacing(8);
    auto* question = new QLabel(QStringLiteral("Into which project?"));
    question->setFont(bfont(this, TextStyle::headline));
    m_mergeField = new QLineEdit;
    m_mergeField->setPlaceholderText(QStringLiteral("Project name"));
    m_mergeField->setFixedWidth(240);
    m_merge = new QPushButton(QStringLiteral("Merge"));
    // Surrounding spaces do not count: "  core " is recorded as "core", and a field holding only
    // spaces keeps the button disabled.
    auto target = [this] { return m_mergeField->text().trimmed(); };
    connect(m_mergeField, &QLineEdit::textChanged, this, [this, target] { m_merge->setEnabled(!target().isEmpty()); });
    connect(m_merge, &QPushButton::clicked, this, [this, target] {
        Q_EMIT verdictChosen(Verdict::Merge);
        m_steering.decisions().choose(m_item, Verdict::Merge, target());
        m_mergeForm->hide();
    });
    form->addWidget(question);
    form->addWidget(m_mergeField);
    form->addWidget(m_merge);
    layout()->addWidget(m_mergeForm);
    m_merge->setEnabled(false);
    m_mergeForm->hide();
}

// Every verdict except Merge is announced and recorded right here. Merge records nothing yet: the
// signal and the store call wait for the form's own button, so opening the form has no effect on
// the decision.
void DecisionBlock::choose(Verdict verdict)
{
    if (verdict != Verdict::Merge) {
        Q_EMIT verdictChosen(verdict);
        m_steering.decisions().choose(m_item, verdict, std::nullopt);
        return;
    }
    m_mergeField->setText(m_item.proposal.mergeInto.value_or(QString()));
    // Set explicitly because textChanged is not emitted when the new text equals the old one, as
    // when an empty field is filled with an empty proposal.
    m_merge->setEnabled(!m_mergeField->text().trimmed().isEmpty());
    m_mergeForm->show();
    m_mergeField->setFocus();
}

QString DecisionBlock::titleText() const
{
    return m_title->text();
}

QString DecisionBlock::reasonText() const
{
    return m_reasons->text();
}

QPushButton* DecisionBlock::choiceButton(Verdict verdict) const
{
    const auto found = m_choices.find(verdict);
    return found == m_choices.end() ? nullptr : found->second;
}

// isHidden() reads the form's own state, so the answer holds even while the block itself is not on
// screen; isVisible() would be false then.
bool DecisionBlock::mergeFormShown() const
{
    return !m_mergeForm->isHidden();
}

void DecisionBlock::buildCostLine()
{
    m_cost = new QWidget;
    auto* row = new QHBoxLayout(m_cost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* symbol = new SymbolIcon(QStringLiteral("eurosign.circle"), 15);
    symbol->setTone(KitLabel::Tone::secondary);
    m_costText = new QLabel;
    m_costText->setObjectName(QStringLiteral("costLine"));
    m_costText->setWordWrap(true);
    m_costText->setFont(bfont(this, TextStyle::subheadline));
    Color::setTextColor(m_costText, Color::secondary(palette()));
    m_viewCosts = new LinkButton(QStringLiteral("View Costs"), 13);
    connect(m_viewCosts, &QPushButton::clicked, this, [this] { m_steering.notes().showCosts(m_item.path); });
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(m_costText, 1);
    row->addWidget(m_viewCosts, 0, Qt::AlignTop);
    // The widget must be in the layout before showCostNote() runs, because making a widget without
    // a parent visible would open it as a separate window.
    layout()->addWidget(m_cost);
    m_steering.notes().watchCostNotes(this, [this] { showCostNote(); });
    // Fills the line once directly, so that it is right from the start and does not depend on a
    // later callback from the watch.
    showCostNote();
}

// Reads the note afresh on each call. When there is none, the text is cleared as well as hidden,
// so costLine() does not keep an outdated sentence.
void DecisionBlock::showCostNote()
{
    const std::optional<CostNote> note = m_steering.notes().costNote(m_item.path);
    m_cost->setVisible(note.has_value());
    m_costText->setText(note ? SteeringTexts::costLine(*note) : QString());
}

} // namespace tavrin
