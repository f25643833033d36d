#pragma once

// The sheets of the tester overlay over the host window: one slot per sheet, each holding how
// its view is made. A sheet opens as a dialog when the overlay's state asks for it, and every
// way the dialog goes (its own close, the Close button of the closable ones, Escape) clears
// that state. A slot without a view clears its state at once, so nothing waits on a sheet that
// cannot show.

#include "QuillonKit/Overlay/OverlaySheet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <set>

class QDialog;
class QWidget;

namespace tavrin::quillon {

class QVNFeedbackOverlayModel;

class QVNOverlaySheets final : public QObject {
    Q_OBJECT

public:
    // Makes the sheet's content; `close` ends the sheet as its own close would.
    using ViewMaker = std::function<QWidget*(std::function<void()> close)>;

    // Puts up a finished dialog of its own over the host (null when it shows nothing); the
    // sheet ends when the dialog does.
    using Presenter = std::function<QDialog*(QWidget* host)>;

    // A sheet that another object shows and hides itself and whose end it reports through ended().
    struct Bound {
        std::function<void()> show;
        std::function<void()> hide;
    };

    QVNOverlaySheets(QVNFeedbackOverlayModel& model, QWidget* host);

    void setView(OverlaySheet sheet, ViewMaker maker);
    void setPresenter(OverlaySheet sheet, Presenter presenter);
    void setBound(OverlaySheet sheet, Bound bound);
    // A bound sheet went away by its own means.
    void ended(OverlaySheet sheet);
    bool hasView(OverlaySheet sheet) const
    {
        return m_makers.contains(sheet) || m_presenters.contains(sheet) || m_bound.contains(sheet);
    }
    QDialog* dialog(OverlaySheet sheet) const;

    // Object name of a sheet's dialog, "qvn_sheet_" + its name.
    static QString dialogName(OverlaySheet sheet);
    // The sheets shown in a frame with a Close button.
    static bool isClosable(OverlaySheet sheet);

private:
    void open(OverlaySheet sheet);
    QDialog* frame(OverlaySheet sheet, const ViewMaker& maker);
    void follow();

    QVNFeedbackOverlayModel& m_model;
    QWidget* m_host;
    std::map<OverlaySheet, ViewMaker> m_makers;
    std::map<OverlaySheet, Presenter> m_presenters;
    std::map<OverlaySheet, Bound> m_bound;
    std::set<OverlaySheet> m_boundShown;
    std::map<OverlaySheet, QPointer<QDialog>> m_dialogs;
};

} // namespace tavrin::quillon
