#pragma once

// The one-time phone confirmation: explains it, opens the app link (the companion app first,
// the web page when the system refuses the app's address), shows the wait and its failures, and
// the approval notice. `done` when the tester is confirmed, `cancelled` for the close button or
// "OK" under the notice; the model is closed first either way. GUI thread only.

#include "QuillonKit/Access/QVNAppLinkModel.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/ViewPacing.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavrin::quillon {

class QVNPhoneConfirmSheet final : public QWidget {
    Q_OBJECT

public:
    // Answers whether the system accepted the address.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static UrlOpener systemOpener();

    explicit QVNPhoneConfirmSheet(KitViewCalls calls, ViewPacing pacing = ViewPacing::system(),
                                  UrlOpener opener = systemOpener(), QWidget* parent = nullptr);
    ~QVNPhoneConfirmSheet() override;

    QVNAppLinkModel& model() { return *m_model; }

Q_SIGNALS:
    void done();
    void cancelled();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* noticeView();
    QWidget* linkView();
    QCoro::Task<> confirm(bool appFirst);
    void cancel();
    void refresh();

    QVNAppLinkModel* m_model;
    UrlOpener m_opener;
    QWidget* m_notice = nullptr;
    QWidget* m_link = nullptr;
    QWidget* m_waiting = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_primary = nullptr;
    QPushButton* m_noApp = nullptr;
};

} // namespace tavrin::quillon
