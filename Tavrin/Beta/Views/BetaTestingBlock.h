#pragma once

// The settings block that says in one line where the user stands as a beta tester and offers
// the next step: "Send Feedback…" for a tester, "Become a Beta Tester…" for everybody else,
// which walks through the kit's verification. Its line and button follow the shared access model.
// A build without a testing service says so and offers no sign-in. The tester's own switch for
// the floating tester button over the main window sits below.

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace tavrin {

class KitLabel;
class QuillonKitService;

class BetaTestingBlock final : public QWidget {
    Q_OBJECT

public:
    // `overlaySwitched` is told when the tester turns the floating button on or off.
    BetaTestingBlock(QuillonKitService& service, std::function<void()> sendFeedback,
                     std::function<void(bool)> overlaySwitched = {}, QWidget* parent = nullptr);

    bool checked() const { return m_checked; }
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void act();
    void becomeTester();
    bool setUp() const;

    QuillonKitService& m_service;
    std::function<void()> m_sendFeedback;
    std::function<void(bool)> m_overlaySwitched;
    bool m_checked = false;
    bool m_checking = false;
    bool m_busy = false;
    bool m_unreachable = false;
    KitLabel* m_line = nullptr;
    QPushButton* m_button = nullptr;
    QCheckBox* m_overlay = nullptr;
};

} // namespace tavrin
