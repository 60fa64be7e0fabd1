// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace veltrona {

/// Puts the picture on the system clipboard as a bitmap, replacing whatever it held.
void PutBitmapOnClipboard(const QImage& picture);

}  // namespace veltrona
