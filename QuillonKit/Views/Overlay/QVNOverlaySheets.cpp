/*
 * Keeps the sheets on screen and the model's sheet state in step, in both directions. The model's
 * sheetOpened leads to open(), which shows what the slot holds, and a dialog's end goes back
 * through sheetClosed(). The model's changed leads to follow(), which takes down sheets the model
 * no longer has open. Bound sheets are tracked in m_boundShown, dialogs in m_dialogs.
 */
#include "QuillonKit/Views/Overlay/QVNOverlaySheets.h"

#include "QuillonKit/Overlay/OverlayTexts.h"
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"
#include "QuillonKit/QVNLog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

// A view in a scroll area asks for little room: a sheet takes at least a phone's.
constexpr QSize sheetRoom(440, 480);

const char* sheetName(OverlaySheet sheet)
{
    switch (sheet) {
    case OverlaySheet::bugReport:
        return "bug_report";
    case OverlaySheet::voice:
        return "voice";
    case OverlaySheet::feedback:
        return "feedback";
    case OverlaySheet::sessionEnd:
        return "session_end";
    case OverlaySheet::dashboard:
        return "dashboard";
    case OverlaySheet::myBugs:
        return "my_bugs";
    case OverlaySheet::retests:
        return "retests";
    case OverlaySheet::notifications:
        return "notifications";
    case OverlaySheet::money:
        return "money";
    case OverlaySheet::briefing:
        return "briefing";
    case OverlaySheet::liveNote:
        return "live_note";
    case OverlaySheet::tour:
        break;
    }
    return "tour";
}
} // namespace

QVNOverlaySheets::QVNOverlaySheets(QVNFeedbackOverlayModel& model, QWidget* host)
    : QObject(host), m_model(model), m_host(host)
{
    connect(&m_model, &QVNFeedbackOverlayModel::sheetOpened, this, &QVNOverlaySheets::open);
    connect(&m_model, &QVNFeedbackOverlayModel::changed, this, &QVNOverlaySheets::follow);
}

QString QVNOverlaySheets::dialogName(OverlaySheet sheet)
{
    return u"qvn_sheet_"_qs + QString::fromLatin1(sheetName(sheet));
}

// Decides only about the button row in frame(); the other framed sheets end through the close
// callback their maker gets or by the dialog's own means.
bool QVNOverlaySheets::isClosable(OverlaySheet sheet)
{
    return sheet == OverlaySheet::myBugs || sheet == OverlaySheet::retests || sheet == OverlaySheet::notifications
        || sheet == OverlaySheet::money;
}

// The three setters each clear the other two maps, so a sheet has one kind of slot at a time and
// the last call wins. A sheet already showing is left as it is.
void QVNOverlaySheets::setView(OverlaySheet sheet, ViewMaker maker)
{
    m_presenters.erase(sheet);
    m_bound.erase(sheet);
    m_makers[sheet] = std::move(maker);
}

void QVNOverlaySheets::setPresenter(OverlaySheet sheet, Presenter presenter)
{
    m_makers.erase(sheet);
    m_bound.erase(sheet);
    m_presenters[sheet] = std::move(presenter);
}

void QVNOverlaySheets::setBound(OverlaySheet sheet, Bound bound)
{
    m_makers.erase(sheet);
    m_presenters.erase(sheet);
    m_bound[sheet] = std::move(bound);
}

// Forgotten before the model hears of it: should the model signal a change from within
// sheetClosed(), follow() no longer finds the sheet and does not call hide() on it.
void QVNOverlaySheets::ended(OverlaySheet sheet)
{
    m_boundShown.erase(sheet);
    m_model.sheetClosed(sheet);
}

// Null for a sheet never opened as a dialog, and again once its dialog is deleted, as the map
// holds a QPointer.
QDialog* QVNOverlaySheets::dialog(OverlaySheet sheet) const
{
    const auto found = m_dialogs.find(sheet);
    return found == m_dialogs.end() ? nullptr : found->second.data();
}

void QVNOverlaySheets::open(OverlaySheet sheet)
{
    if (const auto bound = m_bound.find(sheet); bound != m_bound.end()) {
        m_boundShown.insert(sheet);
        // show must be set, as it is called unchecked; hide may be left empty, which follow()
        // allows for.
        bound->second.show();
        return;
    }
    QDialog* dialog = nullptr;
    if (const auto maker = m_makers.find(sheet); maker != m_makers.end())
        dialog = frame(sheet, maker->second);
    else if (const auto presenter = m_presenters.find(sheet); presenter != m_presenters.end())
        dialog = presenter->second(m_host);
    // Reached with an empty slot and also when a presenter had nothing to show.
    if (!dialog) {
        qvnlog::append(QStringLiteral("info"), u"no view for the sheet "_qs + QString::fromLatin1(sheetName(sheet)));
        m_model.sheetClosed(sheet);
        return;
    }
    // finished comes for accept and reject alike, so this one connection covers every result. It
    // is made before the dialog opens, so an early end is not missed.
    connect(dialog, &QDialog::finished, this, [this, sheet] { m_model.sheetClosed(sheet); });
    m_dialogs[sheet] = dialog;
    // A presenter may hand over a dialog that is already up.
    if (!dialog->isVisible())
        dialog->open();
}

QDialog* QVNOverlaySheets::frame(OverlaySheet sheet, const ViewMaker& maker)
{
    auto* dialog = new QDialog(m_host);
    dialog->setObjectName(dialogName(sheet));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> guard(dialog);
    // The view may keep this callback longer than the dialog lives; the guard then turns the call
    // into nothing.
    auto close = [guard] {
        if (guard)
            guard->accept();
    };
    if (isClosable(sheet)) {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 12, 0);
        auto* closeButton = new QPushButton(overlayTexts::close());
        closeButton->setObjectName(QStringLiteral("qvn_sheet_close"));
        connect(closeButton, &QPushButton::clicked, dialog, &QDialog::accept);
        bar->addStretch();
        bar->addWidget(closeButton);
        layout->addLayout(bar);
    }
    // The maker must return a widget; it is used without a null check.
    QWidget* view = maker(close);
    view->setParent(dialog);
    layout->addWidget(view);
    // The window's size is applied last and wins over the minimum: a hint of 300 x 200 grows to
    // 440 x 480, and in a window 400 wide and 900 high ends as 400 x 480.
    dialog->resize(dialog->sizeHint().expandedTo(sheetRoom).boundedTo(m_host->window()->size()));
    return dialog;
}

void QVNOverlaySheets::follow()
{
    for (auto shown = m_boundShown.begin(); shown != m_boundShown.end();) {
        const OverlaySheet sheet = *shown;
        if (m_model.isOpen(sheet)) {
            ++shown;
            continue;
        }
        // Removed before hide() runs, so an ended() called from there finds the entry already
        // gone.
        shown = m_boundShown.erase(shown);
        if (const auto bound = m_bound.find(sheet); bound != m_bound.end() && bound->second.hide)
            bound->second.hide();
    }
    for (auto& [sheet, dialog] : m_dialogs)
        if (dialog && !m_model.isOpen(sheet) && dialog->isVisible())
            dialog->accept();
}

} // namespace tavrin::quillon
