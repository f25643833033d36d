/*
 * Shows one sender as an editable draft and swaps it for an end screen once the draft is sent or
 * the project refused. The builders create the widgets once and push a closure into m_updates for
 * what can change later; refresh() runs these closures when the sender signals a change. Input
 * goes the other way: widget signals call the sender's setters, and its state comes back through
 * the next refresh. The sender thus holds the draft, and the widgets only mirror it. refresh()
 * returns early once m_sender is null, so the closures use it unchecked.
 */
#include "Tavrin/Ideas/Views/MirevoPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Ideas/MirevoSender.h"
#include "common/StatusText.h"
#include "common/Text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// The status lines of the text and the picture write the same red as #d73a2f in their style
// sheets; change them together.
const QColor red(0xd7, 0x3a, 0x2f);

// Labels made here wrap, so long sentences break within their column. A caller that wants a single
// line says so itself, as the footer does with maxLines(1).
KitLabel* textLabel(const QString& line, double points, QFont::Weight weight = QFont::Normal,
                    KitLabel::Tone tone = KitLabel::Tone::primary)
{
    auto* label = new KitLabel(line);
    label->points(points, weight).tone(tone).wrapping();
    return label;
}

// A real push button dressed as a link, so it keeps the keyboard focus and clicked() that a plain
// label lacks.
QPushButton* linkButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; text-align: left; }"));
    return button;
}

// Puts `text` into an editor only when it differs, so that typing keeps its cursor.
void showText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void showText(QPlainTextEdit* box, const QString& text)
{
    // setPlainText() would also clear the undo history and raise textChanged, which the boxes pass
    // on to the sender.
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

// Called without widgets it gives an empty column, which the section builders then fill through
// layout(). The layout makes the holder the parent of what is added, so the holder owns it.
template <typename... Widgets>
QWidget* stack(int spacing, Widgets*... widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    (layout->addWidget(widgets), ...);
    return holder;
}

// A ready step yields an empty line even if one was set, so callers can show the result without
// checking the kind.
QString stepLine(const MirevoStep& step)
{
    return step.is(MirevoStep::Kind::ready) ? QString() : step.line;
}

} // namespace

MirevoPage::MirevoPage(MirevoSender& sender, std::function<QString(QWidget&)> choosePicture, QWidget* parent)
    : QWidget(parent), m_sender(&sender), m_choosePicture(std::move(choosePicture))
{
    setObjectName(QStringLiteral("mirevoPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_views = new QStackedWidget;
    layout->addWidget(m_views);
    // Building fills m_updates, so it comes before the first refresh(), which puts the sender's
    // state into the still empty widgets. Without that first call the page would stay blank until
    // the sender next changed.
    m_editor = buildEditor();
    m_views->addWidget(m_editor);
    connect(&sender, &MirevoSender::changed, this, &MirevoPage::refresh);
    refresh();
}

// The note tells by how much the text is over: 203 characters at a limit of 200 give "3 too long",
// exactly 200 give an empty note. It only informs; the text is not cut.
QString MirevoPage::overLimitNote(int limit, qsizetype count)
{
    return count > limit ? QStringLiteral("%1 too long").arg(count - limit) : QString();
}

void MirevoPage::refresh()
{
    if (!m_sender)
        return;
    // Either a finished send or a foreign repository ends the editing. The end screen is built at
    // the first refresh that finds one of them, from the values of that moment, and is reused
    // afterwards. The closures of the hidden editor are not run while it shows.
    const bool ended = m_sender->sent() || m_sender->foreignReason();
    if (ended) {
        if (!m_end) {
            m_end = endState();
            m_views->addWidget(m_end);
        }
        m_views->setCurrentWidget(m_end);
        return;
    }
    m_views->setCurrentWidget(m_editor);
    // All closures run on each change, whatever it was, so each must be repeatable. One that wrote
    // a new value into the sender would set off another round of changes.
    for (const auto& update : m_updates)
        update();
}

// Fields -------------------------------------------------------------------------------------

namespace {

// The row goes into a layout, which takes ownership; the note is handed out beside it so that a
// closure can fill it later.
struct FieldParts {
    QWidget* row;
    QLabel* note;
};

// The label line: title at the left, the over-limit note at the right.
FieldParts labelLine(const QString& title)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new KitLabel(title);
    name->points(12, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    auto* note = new KitLabel;
    note->points(12).color(red);
    note->setObjectName(QStringLiteral("overLimit"));
    layout->addWidget(name);
    layout->addStretch();
    layout->addWidget(note);
    return {row, note};
}

} // namespace

QWidget* MirevoPage::buildEditor()
{
    auto* editor = new QWidget;
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* header = buildHeader();
    header->setContentsMargins(40, 22, 40, 16);
    layout->addWidget(header);
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(40, 0, 40, 0);
    row->setSpacing(36);
    auto* pictureScroll = new QScrollArea;
    pictureScroll->setWidgetResizable(true);
    pictureScroll->setFrameShape(QFrame::NoFrame);
    pictureScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off the column can still be scrolled by wheel, which matters in a low window,
    // where the buttons lie below the 420 high picture. A visible bar would take width from the
    // 280 that the picture needs in full.
    pictureScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pictureScroll->setFixedWidth(280);
    pictureScroll->setWidget(buildPictureColumn());
    row->addWidget(pictureScroll);
    row->addWidget(buildEditorColumn(), 1);
    layout->addWidget(columns, 1);
    // Picture and texts are locked together while a send runs, so that the draft cannot be edited
    // under it. The footer lies outside these columns and therefore switches its own buttons.
    m_updates.push_back([this, columns] { columns->setEnabled(!m_sender->sending()); });
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    QWidget* footer = buildFooter();
    footer->setContentsMargins(40, 12, 40, 12);
    layout->addWidget(footer);
    return editor;
}

QWidget* MirevoPage::buildHeader()
{
    // The title needs no closure: the sender's project facts are const, so the name cannot change
    // while the page lives.
    auto* title = textLabel(QStringLiteral("Send ") + m_sender->project().name + QStringLiteral(" to Mirevo"), 28,
                            QFont::Bold);
    title->setObjectName(QStringLiteral("mirevoTitle"));
    auto* note = textLabel({}, 13, QFont::Normal, KitLabel::Tone::secondary);
    // The linked idea can become known, or be dropped, while the page is open, so the wording is
    // chosen at each refresh. The send button picks its words by the same value.
    m_updates.push_back([this, note] {
        note->setText(m_sender->linkedId()
                          ? QStringLiteral("This project already has a draft. Sending replaces its texts and pitch, "
                                           "also what you changed in Mirevo. Its picture stays unless you make a new "
                                           "one.")
                          : QStringLiteral("A private draft. Nothing goes out until you press the button, and only "
                                           "you can publish it, in Mirevo."));
    });
    return stack(4, title, note);
}

QWidget* MirevoPage::buildPictureColumn()
{
    auto* frame = new QLabel;
    frame->setObjectName(QStringLiteral("mirevoPicture"));
    frame->setFixedSize(280, 420);
    frame->setAlignment(Qt::AlignCenter);
    frame->setStyleSheet(QStringLiteral("QLabel { background: rgba(128,128,128,0.18); border-radius: 10px; }"));
    auto* status = textLabel({}, 13, QFont::Normal, KitLabel::Tone::secondary);
    status->setObjectName(QStringLiteral("pictureStatus"));
    auto* make = new QPushButton;
    auto* choose = new QPushButton(QStringLiteral("Choose File…"));
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(make);
    row->addWidget(choose);
    row->addStretch();
    auto* remove = linkButton(QStringLiteral("Remove Picture"));
    connect(make, &QPushButton::clicked, this, [this] { m_sender->makePicture(); });
    connect(choose, &QPushButton::clicked, this, [this] {
        // A file dialog runs its own event loop, during which the sender may go away. So m_sender
        // is checked after the choice, not before it. An empty path means that nothing was chosen,
        // and the present picture stays.
        const QString path = m_choosePicture ? m_choosePicture(*this) : QString();
        if (m_sender && !path.isEmpty())
            m_sender->takePictureFile(path);
    });
    connect(remove, &QPushButton::clicked, this, [this] { m_sender->removePicture(); });
    m_updates.push_back([this, frame, status, make, choose, remove] {
        const MirevoStep& picture = m_sender->picture();
        const bool working = picture.is(MirevoStep::Kind::working);
        // Expanding fills the frame without distortion and lets the longer side run over. A 1000
        // by 1000 picture becomes 420 by 420 in the 280 by 420 frame; the centred label shows its
        // middle and cuts 70 at the left and right. A label holds either a pixmap or a text, so
        // setting one replaces the other and nothing needs clearing.
        if (!m_sender->pictureImage().isNull())
            frame->setPixmap(QPixmap::fromImage(m_sender->pictureImage().scaled(
                frame->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
        else
            frame->setText(working ? QStringLiteral("…") : QStringLiteral("No picture"));
        // Screen readers get the draft's own description of the picture, with a general name as
        // long as that is empty.
        frame->setAccessibleName(m_sender->draft().imageAlt.isEmpty() ? QStringLiteral("Picture of the draft")
                                                                      : m_sender->draft().imageAlt);
        status->setText(stepLine(picture));
        // Hidden, not just emptied, when ready: a visible empty label would still take its place
        // and spacing in the column.
        status->setVisible(!picture.is(MirevoStep::Kind::ready));
        status->setStyleSheet(picture.is(MirevoStep::Kind::failed) ? QStringLiteral("color: #d73a2f;") : QString());
        make->setText(m_sender->pictureData() ? QStringLiteral("Make Again") : QStringLiteral("Make Picture"));
        // Making a picture needs a finished text as well as no picture work under way. Choosing a
        // file needs only the latter, since it does not depend on what was written.
        make->setEnabled(m_sender->text().is(MirevoStep::Kind::ready) && !working);
        choose->setEnabled(!working);
        remove->setVisible(m_sender->pictureData().has_value());
    });
    auto* column = stack(10, frame, status, buttons, remove);
    column->layout()->setContentsMargins(0, 0, 0, 20);
    // The stretch takes up the spare height, so that the picture and its buttons stay together at
    // the top. stack() returns a plain widget, hence the cast to reach addStretch().
    qobject_cast<QVBoxLayout*>(column->layout())->addStretch();
    return column;
}

QWidget* MirevoPage::buildEditorColumn()
{
    auto* statusLine = textLabel({}, 13, QFont::Normal, KitLabel::Tone::secondary);
    statusLine->setObjectName(QStringLiteral("textStatus"));
    auto* retry = new QPushButton(QStringLiteral("Write Again"));
    connect(retry, &QPushButton::clicked, this, [this] { m_sender->write(); });
    auto* status = stack(6, statusLine, retry);
    auto* switcher = new QWidget;
    auto* switchRow = new QHBoxLayout(switcher);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(0);
    auto* group = new QButtonGroup(switcher);
    auto* pages = new QStackedWidget;
    // Indexed below by the number of the section, so the order of these builders must follow the
    // enum's values. A section added to the enum needs its builder here at the same place, and the
    // array its new size.
    const std::array<QWidget*, 4> sections{buildProfile(), buildPitch(), buildLookingFor(), buildDetails()};
    for (MirevoSection section : mirevoSection::all) {
        auto* button = new QToolButton;
        button->setText(mirevoSection::title(section));
        button->setCheckable(true);
        button->setAutoRaise(false);
        // The section's number serves as button id, and the closure below uses it as page index
        // too. Pages are numbered from 0 in the order they are added, so the three agree only
        // while mirevoSection::all lists the sections in the order of their values.
        group->addButton(button, int(section));
        switchRow->addWidget(button);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        QWidget* content = sections[size_t(section)];
        content->setMaximumWidth(720);
        content->setContentsMargins(0, 0, 16, 24);
        scroll->setWidget(content);
        pages->addWidget(scroll);
    }
    switchRow->addStretch();
    // idClicked comes from clicks only. The setChecked() in the closure does not raise it, so a
    // refresh never calls setSection() in return.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_sender->setSection(MirevoSection(id)); });
    // The open section is kept in the sender and not in the stacked widget. Button and page both
    // follow it here, and a page built anew for the same sender opens where the user left off.
    m_updates.push_back([this, statusLine, retry, status, group, pages] {
        const MirevoStep& step = m_sender->text();
        status->setVisible(!step.is(MirevoStep::Kind::ready));
        statusLine->setText(step.is(MirevoStep::Kind::working) ? QStringLiteral("⟳ ") + step.line : stepLine(step));
        statusLine->setStyleSheet(step.is(MirevoStep::Kind::failed) ? QStringLiteral("color: #d73a2f;") : QString());
        // Writing again is offered here only after a failure; with a finished text the whole
        // status block is hidden, and the details section has its own button for it.
        retry->setVisible(step.is(MirevoStep::Kind::failed));
        group->button(int(m_sender->section()))->setChecked(true);
        pages->setCurrentIndex(int(m_sender->section()));
    });
    auto* column = stack(14, status, switcher);
    column->layout()->addWidget(pages);
    // Index 2 is the stacked pages, after the status block at 0 and the switcher at 1. They alone
    // take the spare height; adding a widget before them shifts the index.
    qobject_cast<QVBoxLayout*>(column->layout())->setStretch(2, 1);
    return column;
}

// Sections -----------------------------------------------------------------------------------

namespace {

using Getter = std::function<QString(const MirevoSender&)>;
using Setter = std::function<void(MirevoSender&, const QString&)>;

// A pointer to member lets one function serve any QString field of the draft. The sender is handed
// in at each call and not captured, so the caller decides whether it is still there.
Getter draftText(QString MirevoDraft::*member)
{
    return [member](const MirevoSender& sender) { return sender.draft().*member; };
}

// The sender gives its draft out as const, so a write has to go through editDraft(). The inner
// lambda may capture by reference as long as editDraft() runs it before returning.
Setter draftSetter(QString MirevoDraft::*member)
{
    return [member](MirevoSender& sender, const QString& value) {
        sender.editDraft([&](MirevoDraft& draft) { draft.*member = value; });
    };
}

// The pitch is a struct inside the draft, so its fields have another member pointer type and need
// a pair of their own; the request below is the same case.
Getter pitchText(QString MirevoPitch::*member)
{
    return [member](const MirevoSender& sender) { return sender.draft().pitch.*member; };
}

Setter pitchSetter(QString MirevoPitch::*member)
{
    return [member](MirevoSender& sender, const QString& value) {
        sender.editDraft([&](MirevoDraft& draft) { draft.pitch.*member = value; });
    };
}

Getter requestText(QString MirevoRequest::*member)
{
    return [member](const MirevoSender& sender) { return sender.draft().request.*member; };
}

Setter requestSetter(QString MirevoRequest::*member)
{
    return [member](MirevoSender& sender, const QString& value) {
        sender.editDraft([&](MirevoDraft& draft) { draft.request.*member = value; });
    };
}

KitLabel* caption(const QString& title)
{
    auto* label = new KitLabel(title);
    label->points(12, QFont::DemiBold).tone(KitLabel::Tone::tertiary);
    return label;
}

} // namespace

// Lives only while a section is being built, but the connections and closures it makes stay with
// the page. They must not capture the maker itself; they copy the sender pointer, the getter and
// the setter instead. The page is the context object of the connections, so they end with it.
struct MirevoFieldMaker {
    MirevoPage& page;
    QPointer<MirevoSender> sender;
    std::vector<std::function<void()>>& updates;

    QWidget* line(const QString& title, Getter get, Setter set, std::optional<int> limit, const QString& placeholder)
    {
        const FieldParts parts = labelLine(title);
        auto* field = new QLineEdit;
        field->setObjectName(title);
        field->setAccessibleName(title);
        field->setPlaceholderText(placeholder);
        // textEdited is raised by the user's typing, not by setText(), so filling the field in a
        // refresh sends nothing back to the sender.
        QObject::connect(field, &QLineEdit::textEdited, &page, [s = sender, set](const QString& value) {
            if (s)
                set(*s, value);
        });
        // No check of s is needed here, as refresh() stops before the closures when the sender is
        // gone. The field is filled first, so the note counts the text now on show. Without a
        // limit the note is kept empty.
        updates.push_back([s = sender, field, get, note = parts.note, limit] {
            showText(field, get(*s));
            note->setText(limit ? MirevoPage::overLimitNote(*limit, text::graphemeCount(field->text())) : QString());
        });
        return stack(4, parts.row, field);
    }

    QWidget* box(const QString& title, const QString& hint, Getter get, Setter set, std::optional<int> limit,
                 int height)
    {
        const FieldParts parts = labelLine(title);
        auto* box = new QPlainTextEdit;
        box->setObjectName(title);
        box->setAccessibleName(title);
        box->setFixedHeight(height);
        // QPlainTextEdit has no signal for typing alone. textChanged is raised by setPlainText()
        // too, so this handler also runs within a refresh.
        QObject::connect(box, &QPlainTextEdit::textChanged, &page, [s = sender, set, box] {
            if (s) // a refresh that fills the box writes the same text back, which changes nothing
                set(*s, box->toPlainText());
        });
        // The order matters as in line(): first the text, then the note that counts it. showText()
        // leaves an equal text alone, which also ends the round trip from typing through the
        // sender and back.
        updates.push_back([s = sender, box, get, note = parts.note, limit] {
            showText(box, get(*s));
            note->setText(limit ? MirevoPage::overLimitNote(*limit, text::graphemeCount(box->toPlainText()))
                                : QString());
        });
        auto* holder = stack(4, parts.row, box);
        // An empty hint adds no label, so boxes without one keep no gap below them.
        if (!hint.isEmpty())
            holder->layout()->addWidget(textLabel(hint, 12, QFont::Normal, KitLabel::Tone::secondary));
        return holder;
    }
};

QWidget* MirevoPage::buildProfile()
{
    // The maker gets m_updates by reference, so each field made with it adds its closure straight
    // to the page's list.
    MirevoFieldMaker make{*this, m_sender, m_updates};
    auto* section = stack(16);
    auto* layout = section->layout();
    layout->addWidget(make.line(QStringLiteral("Title"), draftText(&MirevoDraft::title),
                                draftSetter(&MirevoDraft::title), 200, QStringLiteral("Name and what it does")));
    // With boxes, the first number is the limit for the note and the second the height: the
    // summary may have 1500 characters and is 120 high. Single lines take only the limit, like the
    // 200 of the title.
    layout->addWidget(make.box(QStringLiteral("Summary"), QStringLiteral("Stays private, for you and Mirevo’s review."),
                               draftText(&MirevoDraft::summary), draftSetter(&MirevoDraft::summary), 1500, 120));
    layout->addWidget(make.box(QStringLiteral("Problem"), {}, draftText(&MirevoDraft::problem),
                               draftSetter(&MirevoDraft::problem), 2000, 110));
    layout->addWidget(make.box(QStringLiteral("Target Users"), {}, draftText(&MirevoDraft::targetUser),
                               draftSetter(&MirevoDraft::targetUser), 2000, 90));
    layout->addWidget(make.box(QStringLiteral("Solution"), {}, draftText(&MirevoDraft::solution),
                               draftSetter(&MirevoDraft::solution), 2000, 110));
    layout->addWidget(make.box(QStringLiteral("Why It Matters"), {}, draftText(&MirevoDraft::value),
                               draftSetter(&MirevoDraft::value), 2000, 110));
    // layout() gives a plain QLayout, which has no addStretch(). The stretch keeps the fields at
    // the top when the section is shorter than its scroll area.
    qobject_cast<QVBoxLayout*>(layout)->addStretch();
    return section;
}

QWidget* MirevoPage::buildPitch()
{
    MirevoFieldMaker make{*this, m_sender, m_updates};
    auto* section = stack(16);
    auto* layout = section->layout();
    layout->addWidget(textLabel(QStringLiteral("How the idea appears in the feed: a headline above five screens."), 13,
                                QFont::Normal, KitLabel::Tone::secondary));
    // Both shorthands run only during this build, so capturing by reference is enough; what has to
    // last is copied inside the maker.
    const auto line = [&](const QString& title, QString MirevoPitch::*member, int limit) {
        layout->addWidget(make.line(title, pitchText(member), pitchSetter(member), limit, {}));
    };
    const auto box = [&](const QString& title, QString MirevoPitch::*member, int limit, int height) {
        layout->addWidget(make.box(title, {}, pitchText(member), pitchSetter(member), limit, height));
    };
    line(QStringLiteral("Headline, What Is It and for Whom"), &MirevoPitch::headline, 60);
    layout->addWidget(caption(QStringLiteral("Screen 1, the problem")));
    line(QStringLiteral("Hook"), &MirevoPitch::hook, 80);
    box(QStringLiteral("Who Has It, in Which Moment"), &MirevoPitch::pain, 220, 70);
    layout->addWidget(caption(QStringLiteral("Screen 2, today and with it")));
    box(QStringLiteral("How People Manage Today"), &MirevoPitch::today, 240, 70);
    box(QStringLiteral("What Changes"), &MirevoPitch::better, 240, 70);
    layout->addWidget(caption(QStringLiteral("Screen 3, how it goes")));
    // The steps are one string in the draft, with line breaks as typed, so a single box edits them
    // all.
    box(QStringLiteral("Three Short Steps, One per Line"), &MirevoPitch::steps, 320, 80);
    layout->addWidget(caption(QStringLiteral("Screen 4, why believe it")));
    box(QStringLiteral("What Exists Already"), &MirevoPitch::proof, 320, 80);
    box(QStringLiteral("What Is Still Open"), &MirevoPitch::open, 180, 60);
    layout->addWidget(caption(QStringLiteral("Screen 5, the ask")));
    // The sentence is shown here in its place among the screens but edited in the looking-for
    // section, which writes the same pitch.ask. A link leads there instead of a second editor for
    // the same text.
    auto* askLink = linkButton({});
    askLink->setObjectName(QStringLiteral("askLink"));
    // Switching goes through the sender, so that the section button and the page change together
    // at the refresh.
    connect(askLink, &QPushButton::clicked, this, [this] { m_sender->setSection(MirevoSection::lookingFor); });
    m_updates.push_back([this, askLink] {
        const QString& ask = m_sender->draft().pitch.ask;
        askLink->setText(ask.isEmpty() ? QStringLiteral("Say Who You Are Looking For…")
                                       : QStringLiteral("Ask: ") + ask);
    });
    layout->addWidget(askLink);
    line(QStringLiteral("The Better World, One Sentence"), &MirevoPitch::future, 120);
    qobject_cast<QVBoxLayout*>(layout)->addStretch();
    return section;
}

QWidget* MirevoPage::buildLookingFor()
{
    MirevoFieldMaker make{*this, m_sender, m_updates};
    auto* section = stack(16);
    auto* layout = section->layout();
    layout->addWidget(
        textLabel(QStringLiteral("Who are you looking for, and for what? Leave it empty if nobody right now."), 13,
                  QFont::Normal, KitLabel::Tone::secondary));
    // Built by hand and not by the maker, because the menu of suggestions shares the row with the
    // field. The role has no limit, so the note of its label line stays unused.
    const FieldParts who = labelLine(QStringLiteral("Who"));
    auto* role = new QLineEdit;
    role->setObjectName(QStringLiteral("Who"));
    role->setPlaceholderText(QStringLiteral("In your own words, or choose"));
    // As with the maker's lines, textEdited covers typing only. A choice from the menu goes into
    // the draft by itself, and the closure below then brings it into the field.
    connect(role, &QLineEdit::textEdited, this, [this](const QString& value) {
        m_sender->editDraft([&](MirevoDraft& draft) { draft.request.role = value; });
    });
    auto* choose = new QToolButton;
    choose->setText(QStringLiteral("Choose"));
    choose->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(choose);
    // The names are string literals, which live as long as the program, so the actions can capture
    // the bare pointer.
    for (const char* name :
         {"Tester", "Pilot Partner", "Developer", "Designer", "Co-Founder", "Investor", "Sponsor", "Mentor"})
        menu->addAction(QString::fromLatin1(name), this, [this, name] {
            // Replaces the whole role, including words typed before. Choosing "Designer" after
            // typing "Someone who draws" leaves just "Designer".
            m_sender->editDraft([&](MirevoDraft& draft) { draft.request.role = QString::fromLatin1(name); });
        });
    choose->setMenu(menu);
    auto* roleRow = new QWidget;
    auto* roleLayout = new QHBoxLayout(roleRow);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    roleLayout->setSpacing(8);
    roleLayout->addWidget(role, 1);
    roleLayout->addWidget(choose);
    m_updates.push_back([this, role] { showText(role, m_sender->draft().request.role); });
    layout->addWidget(stack(4, who.row, roleRow));
    layout->addWidget(make.box(QStringLiteral("What They Should Do"), {}, requestText(&MirevoRequest::task),
                               requestSetter(&MirevoRequest::task), 1500, 100));
    // This line and the next belong to the pitch and not to the request, although they stand in
    // this section: the feed shows them. An edit here also changes the link text in the pitch
    // section.
    layout->addWidget(make.line(QStringLiteral("One Sentence for the Feed"), pitchText(&MirevoPitch::ask),
                                pitchSetter(&MirevoPitch::ask), 120,
                                QStringLiteral("Who you are looking for and what for")));
    layout->addWidget(make.line(QStringLiteral("Button in the Feed"), pitchText(&MirevoPitch::askButton),
                                pitchSetter(&MirevoPitch::askButton), 28,
                                QStringLiteral("The answer in the viewer’s words, like “I’ll test it”")));
    layout->addWidget(caption(QStringLiteral("Optional")));
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(14);
    gridLayout->setVerticalSpacing(14);
    // The four optional fields stand in two columns: time and reward in row 0, skills and place in
    // row 1. They are stored in the request, beside role and task.
    gridLayout->addWidget(make.line(QStringLiteral("Time Needed"), requestText(&MirevoRequest::commitment),
                                    requestSetter(&MirevoRequest::commitment), 500, {}),
                          0, 0);
    gridLayout->addWidget(make.line(QStringLiteral("What They Get"), requestText(&MirevoRequest::compensation),
                                    requestSetter(&MirevoRequest::compensation), 500, {}),
                          0, 1);
    gridLayout->addWidget(make.line(QStringLiteral("Skills"), requestText(&MirevoRequest::skills),
                                    requestSetter(&MirevoRequest::skills), 500, {}),
                          1, 0);
    gridLayout->addWidget(make.line(QStringLiteral("Place and Language"), requestText(&MirevoRequest::location),
                                    requestSetter(&MirevoRequest::location), 300, {}),
                          1, 1);
    layout->addWidget(grid);
    auto* note = textLabel({}, 12, QFont::Normal, KitLabel::Tone::secondary);
    // With a linked idea there may already be a request in the service, so the note has to tell
    // what becomes of it; without one only the question of publishing is left.
    m_updates.push_back([this, note] {
        note->setText(m_sender->linkedId()
                          ? QStringLiteral("Unchanged, the request in Mirevo stays as it is, with its optional fields. "
                                           "Changed, this replaces it. Emptied, it is removed. Whether it becomes "
                                           "public, you confirm when publishing.")
                          : QStringLiteral("Whether this becomes public, you confirm when publishing in Mirevo."));
    });
    layout->addWidget(note);
    qobject_cast<QVBoxLayout*>(layout)->addStretch();
    return section;
}

QWidget* MirevoPage::buildDetails()
{
    MirevoFieldMaker make{*this, m_sender, m_updates};
    auto* section = stack(18);
    auto* layout = section->layout();
    auto* stage = new QComboBox;
    stage->setObjectName(QStringLiteral("Stage"));
    // The item shows the value with a capital first letter and keeps the value itself as its data:
    // "abc" would read "Abc" and still be stored as "abc". Only the data may go into the draft,
    // since the closure below looks the stage up by it.
    for (const QString& value : MirevoDraft::stages())
        stage->addItem(value.left(1).toUpper() + value.mid(1), value);
    // activated is raised by the user's choice and not by setCurrentIndex(), so the refresh below
    // does not write back into the draft.
    connect(stage, &QComboBox::activated, this, [this, stage](int index) {
        const QString value = stage->itemData(index).toString();
        m_sender->editDraft([&](MirevoDraft& draft) { draft.stage = value; });
    });
    auto* language = new QComboBox;
    language->setObjectName(QStringLiteral("Language"));
    language->addItem(QStringLiteral("German"), int(MirevoDraft::Language::german));
    language->addItem(QStringLiteral("English"), int(MirevoDraft::Language::english));
    // The language travels as an int in the item data, because findData() can compare that
    // directly; the cast turns it back. Nothing is rewritten from here, that takes the button
    // beside it.
    connect(language, &QComboBox::activated, this, [this, language](int index) {
        m_sender->setLanguage(MirevoDraft::Language(language->itemData(index).toInt()));
    });
    auto* rewrite = new QPushButton(QStringLiteral("Write Again…"));
    connect(rewrite, &QPushButton::clicked, this, &MirevoPage::askRewrite);
    auto* languageRow = new QWidget;
    auto* languageLayout = new QHBoxLayout(languageRow);
    languageLayout->setContentsMargins(0, 0, 0, 0);
    languageLayout->setSpacing(8);
    languageLayout->addWidget(language);
    languageLayout->addWidget(rewrite);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(24);
    rowLayout->addWidget(stack(4, labelLine(QStringLiteral("Stage")).row, stage), 0, Qt::AlignTop);
    rowLayout->addWidget(stack(4, labelLine(QStringLiteral("Language")).row, languageRow), 0, Qt::AlignTop);
    rowLayout->addStretch();
    m_updates.push_back([this, stage, language, rewrite] {
        // findData() gives -1 for a stage that is not in the list, and setCurrentIndex(-1) then
        // shows no selection, so an unknown value does not pass for a listed one.
        stage->setCurrentIndex(stage->findData(m_sender->draft().stage));
        language->setCurrentIndex(language->findData(int(m_sender->language())));
        // Blocked only while the text is being written, so a second writing cannot be asked for on
        // top of the first. After a failure it works just like the retry button above the
        // sections.
        rewrite->setEnabled(!m_sender->text().is(MirevoStep::Kind::working));
    });
    layout->addWidget(row);
    // Tags and link are kept in the sender beside the draft, so they need their own getters and
    // setters. std::nullopt means no limit, and the note stays empty.
    layout->addWidget(make.line(
        QStringLiteral("Tags, Comma Separated"), [](const MirevoSender& s) { return s.tagsText(); },
        [](MirevoSender& s, const QString& value) { s.setTagsText(value); }, std::nullopt, {}));
    layout->addWidget(make.line(
        QStringLiteral("Public Link (Optional)"), [](const MirevoSender& s) { return s.link(); },
        [](MirevoSender& s, const QString& value) { s.setLink(value); }, std::nullopt, QStringLiteral("https://…")));
    layout->addWidget(caption(QStringLiteral("Picture")));
    layout->addWidget(make.box(QStringLiteral("What Codex Is Asked to Draw"),
                               QStringLiteral("Goes to Codex, not to Mirevo. Make Again uses it."),
                               draftText(&MirevoDraft::imagePrompt), draftSetter(&MirevoDraft::imagePrompt),
                               std::nullopt, 110));
    layout->addWidget(make.line(QStringLiteral("What the Picture Shows"), draftText(&MirevoDraft::imageAlt),
                                draftSetter(&MirevoDraft::imageAlt), 300, {}));
    qobject_cast<QVBoxLayout*>(layout)->addStretch();
    return section;
}

void MirevoPage::askRewrite()
{
    // write() takes no language, as that is a setting of the sender. The question names the one
    // now chosen, so that a switch made just before is noticed.
    const QString language = m_sender->language() == MirevoDraft::Language::english ? QStringLiteral("English")
                                                                                    : QStringLiteral("German");
    // Writing again overwrites the user's edits, so it waits for a yes here. The retry after a
    // failed writing calls write() without asking.
    Confirmation::askThen(*this,
                          {.title = QStringLiteral("Write all texts again in ") + language + u'?',
                           .message = QStringLiteral("What you changed in the profile and the pitch is replaced. Who "
                                                     "you are looking for stays."),
                           .confirm = QStringLiteral("Write Again")},
                          [sender = m_sender] {
                              if (sender)
                                  sender->write();
                          });
}

// Footer and end states ----------------------------------------------------------------------

QWidget* MirevoPage::buildFooter()
{
    auto* error = textLabel({}, 13);
    error->color(red);
    error->setObjectName(QStringLiteral("sendError"));
    auto* accountText = textLabel({}, 13, QFont::Normal, KitLabel::Tone::secondary);
    accountText->setObjectName(QStringLiteral("accountLine"));
    // Selectable, so that the code to be confirmed in the browser can be copied from the line.
    accountText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* openAgain = linkButton(QStringLiteral("Open Again"));
    auto* signOut = linkButton(QStringLiteral("Sign Out"));
    auto* signIn = new QPushButton(QStringLiteral("Sign In to Mirevo"));
    auto* waiting = textLabel({}, 12, QFont::Normal, KitLabel::Tone::secondary);
    waiting->setObjectName(QStringLiteral("waitingFor"));
    waiting->maxLines(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* sendButton = new QPushButton;
    sendButton->setObjectName(QStringLiteral("sendButton"));
    sendButton->setDefault(true);
    connect(openAgain, &QPushButton::clicked, this, [this] { m_sender->openServicePage(m_sender->account().url); });
    connect(signOut, &QPushButton::clicked, this, [this] { m_sender->signOut(); });
    connect(signIn, &QPushButton::clicked, this, [this] { m_sender->signIn(); });
    connect(cancel, &QPushButton::clicked, this, &MirevoPage::askDiscard);
    connect(sendButton, &QPushButton::clicked, this, [this] { m_sender->send(); });
    // The send hands the draft to the service at once, and the sign-in and sign-out hold its token.
    liveReachArea::sendsAtOnce(sendButton);
    liveReachArea::secret(signIn);
    liveReachArea::secret(signOut);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The loop's braced list needs one element type, and label and button pointers have none in
    // common by themselves; the casts to QWidget give it one.
    for (QWidget* widget : {static_cast<QWidget*>(accountText), static_cast<QWidget*>(openAgain),
                            static_cast<QWidget*>(signOut), static_cast<QWidget*>(signIn)})
        layout->addWidget(widget);
    layout->addStretch();
    layout->addWidget(waiting, 1);
    layout->addWidget(cancel);
    layout->addWidget(sendButton);
    // The widgets are locals of this builder, so their pointers are copied with [=]; references
    // would dangle once it returns, while the widgets live on as children of the page.
    m_updates.push_back([=, this] {
        const MirevoSender& sender = *m_sender;
        error->setText(sender.sendError().value_or(QString()));
        error->setVisible(sender.sendError().has_value());
        const MirevoAccount& account = sender.account();
        // Each kind has its case and there is no default, so a compiler that checks enum switches
        // can point here when a kind is added.
        switch (account.kind) {
        case MirevoAccount::Kind::waiting:
            accountText->setText(QStringLiteral("Confirm ") + account.code + QStringLiteral(" in Mirevo"));
            break;
        case MirevoAccount::Kind::signedIn:
            accountText->setText(QStringLiteral("Signed in as ") + account.name);
            break;
        case MirevoAccount::Kind::unchecked:
            accountText->setText(QStringLiteral("Mirevo could not check the account just now."));
            break;
        case MirevoAccount::Kind::checking:
            accountText->setText(QStringLiteral("Checking the account…"));
            break;
        case MirevoAccount::Kind::signedOut:
            // Signed out has no line of its own: the label is hidden and the sign-in button stands
            // in its place.
            accountText->clear();
            break;
        }
        accountText->setVisible(!account.is(MirevoAccount::Kind::signedOut));
        openAgain->setVisible(account.is(MirevoAccount::Kind::waiting));
        // Shown whenever the account may use its token, which need not mean that the service has
        // confirmed it. Signing out has to wait for a running send, which works with the same
        // token.
        signOut->setVisible(account.mayUseToken());
        signOut->setEnabled(!sender.sending());
        signIn->setVisible(account.is(MirevoAccount::Kind::signedOut));
        // One answer serves both the note and the send button, so they cannot disagree within a
        // refresh.
        const std::optional<QString> reason = sender.waitingFor();
        waiting->setText(reason.value_or(QString()));
        // The reason is held back while the token may not be used, since the account part at the
        // left already tells what to do first. The send button stays disabled by it all the same.
        waiting->setVisible(reason && account.mayUseToken());
        // The question behind this button says that nothing was sent, which could not be promised
        // while a send is running.
        cancel->setEnabled(!sender.sending());
        // A running send comes first, so the label reads "Sending…" for new and linked drafts
        // alike; only then does the linked idea decide between replacing and creating.
        sendButton->setText(sender.sending()        ? QStringLiteral("Sending…")
                                : sender.linkedId() ? QStringLiteral("Replace Draft")
                                                    : QStringLiteral("Create Draft"));
        sendButton->setEnabled(!reason && !sender.sending());
    });
    return stack(6, error, row);
}

void MirevoPage::askDiscard()
{
    // The message also names the gentler way out: leaving the page keeps the sender, and with it
    // the draft. Only this confirmation ends it.
    Confirmation::askThen(*this,
                          {.title = QStringLiteral("Discard this draft?"),
                           .message = QStringLiteral("Your changes and the picture are gone. Nothing was sent. If you "
                                                     "only want to look elsewhere, just go: the draft stays open."),
                           .confirm = QStringLiteral("Discard"),
                           .cancel = QStringLiteral("Keep Working"),
                           .destructive = true},
                          [sender = m_sender] {
                              // The sender's closing signal takes it out of MirevoSenders, and the
                              // tool page then drops this editor. The callback holds its own copy
                              // of the pointer and checks it, as the sender may have gone while
                              // the question was open.
                              if (sender)
                                  sender->close();
                          });
}

// Called by refresh() when sent() or foreignReason() has a value; sent() is asked first, so it
// wins if both have one. The widgets are filled once and have no closures, so they do not follow
// later changes.
QWidget* MirevoPage::endState()
{
    auto* end = new QWidget;
    end->setObjectName(QStringLiteral("mirevoEnd"));
    auto* layout = new QVBoxLayout(end);
    layout->setSpacing(12);
    layout->addStretch();
    const auto centred = [layout](QWidget* widget) {
        // A wrapped line centred on its own is as narrow as its longest word: give it room.
        if (auto* label = qobject_cast<KitLabel*>(widget)) {
            label->setAlignment(Qt::AlignHCenter);
            label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(label->text()) + 8, 560));
        }
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    };
    // Made before the branches because both use it; it gets its parent when one of them adds it to
    // a layout. Closing from here needs no question, as nothing is left to lose.
    auto* back = new QPushButton(QStringLiteral("Back to the Project"));
    connect(back, &QPushButton::clicked, this, [sender = m_sender] {
        if (sender)
            sender->close();
    });
    if (const std::optional<MirevoSent>& sent = m_sender->sent()) {
        centred(textLabel(statusText::doneMark(), 34, QFont::Normal, KitLabel::Tone::secondary));
        centred(textLabel(sent->replaced ? QStringLiteral("Draft replaced.") : QStringLiteral("Draft created."), 20,
                          QFont::DemiBold));
        centred(textLabel(QStringLiteral("It is private. Check it and publish it in Mirevo when you want to."), 13,
                          QFont::Normal, KitLabel::Tone::secondary));
        // A warning comes with a send that succeeded, so it stands below the success lines and
        // does not replace them.
        if (sent->warning) {
            auto* warning = textLabel(*sent->warning, 13);
            warning->color(red);
            warning->setAlignment(Qt::AlignHCenter);
            centred(warning);
        }
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setSpacing(10);
        row->addWidget(back);
        // An address that is absent, empty or not strictly well formed gets no button, and only
        // the way back is offered. Whether it is a secure address is decided by openServicePage()
        // at the click.
        if (sent->editUrl && QUrl(*sent->editUrl, QUrl::StrictMode).isValid()) {
            auto* open = new QPushButton(QStringLiteral("Open in Mirevo"));
            open->setDefault(true);
            // The address is copied because closing leads to the sender's deletion, and the value
            // inside sent() goes with it. The page is opened first, while the sender is still at
            // work; close() ends it.
            connect(open, &QPushButton::clicked, this, [sender = m_sender, address = *sent->editUrl] {
                if (!sender)
                    return;
                sender->openServicePage(address);
                sender->close();
            });
            row->addWidget(open);
        }
        centred(buttons);
    } else {
        centred(textLabel(QStringLiteral("✋"), 30, QFont::Normal, KitLabel::Tone::secondary));
        // The reason comes from the sender, so this screen needs no knowledge of why a repository
        // counts as foreign.
        auto* reason = textLabel(m_sender->foreignReason().value_or(QString()), 14);
        reason->setAlignment(Qt::AlignHCenter);
        reason->setObjectName(QStringLiteral("refusedReason"));
        centred(reason);
        centred(textLabel(QStringLiteral("Nothing was read or sent."), 13, QFont::Normal, KitLabel::Tone::secondary));
        // The way back is the only button here and takes the Return key. After a send, that key
        // belongs to the button that opens the idea, if there is one.
        back->setDefault(true);
        centred(back);
    }
    layout->addStretch();
    return end;
}

} // namespace tavrin
