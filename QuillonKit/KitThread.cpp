#include "QuillonKit/KitThread.h"

namespace tavrin::quillon {

EventLoopThread& kitThread()
{
    static EventLoopThread thread(QStringLiteral("quillonkit"));
    return thread;
}

} // namespace tavrin::quillon
