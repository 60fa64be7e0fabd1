// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace veltrona {

void PutBitmapOnClipboard(const QImage& picture) {
    // Without a clipboard object the picture is dropped, and the caller is not told.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(picture);
}

}  // namespace veltrona
