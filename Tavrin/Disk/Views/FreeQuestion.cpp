/*
 * Turns a list of works into a question over a widget: FreeConfirm supplies the texts, and the
 * callback passes on to Confirmation::askThen, so nothing is freed here.
 */
#include "Tavrin/Disk/Views/FreeQuestion.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Disk/FreeConfirm.h"
#include "common/PlatformText.h"

namespace tavrin {

void askToFree(QWidget& over, const std::vector<FreeWork>& works, std::function<void()> confirmed)
{
    // No texts means there is nothing to ask, and `confirmed` is dropped without being called.
    const std::optional<FreeConfirm> texts = FreeConfirm::of(works);
    if (!texts)
        return;
    Confirmation::Question question{PlatformText::shown(texts->question),
                                    PlatformText::shown(texts->message),
                                    texts->confirm,
                                    QStringLiteral("Cancel"),
                                    texts->critical,
                                    true};
    question.icon = texts->critical ? QMessageBox::Critical : QMessageBox::Warning;
    Confirmation::askThen(over, question, std::move(confirmed));
}

} // namespace tavrin
