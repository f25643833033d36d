#pragma once

// Pictures of the kit's views as the tests leave them, for a person to look at: each one into
// the build folder's screenshots/quillonkit, named after the state it shows.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace tavrin::quillon::kittest {

inline bool saveShot(QWidget& view, const QString& name)
{
    const QString folder = tavrin::test::buildDir() + QStringLiteral("/screenshots/quillonkit");
    QDir().mkpath(folder);
    const QImage image = view.grab().toImage();
    return !image.isNull() && image.save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace tavrin::quillon::kittest
