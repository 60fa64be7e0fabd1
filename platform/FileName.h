// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace veltrona {

// File names as the file system holds them: bytes. Qt decodes names as UTF-8 and turns a byte
// that is no part of valid UTF-8 into U+FFFD, which loses the byte. These functions keep every
// byte instead: a byte of invalid UTF-8 becomes the lone surrogate U+DC00 + byte (U+DC80 ..
// U+DCFF, which valid UTF-8 never decodes to), and back. Every path the program opens goes
// through FileNameBytes.

/// The bytes of a name: lone surrogates U+DC80 .. U+DCFF become the byte they stand for, the
/// rest is UTF-8. FileNameBytes(FileNameFromBytes(b)) == b for every byte string b.
QByteArray FileNameBytes(const QString& name);

/// The name for bytes from the file system: valid UTF-8 decoded, any other byte b kept as
/// U+DC00 + b.
QString FileNameFromBytes(const QByteArray& bytes);

/// The name on disk that `chosen` stands for. A name that went through Qt's lossy decoding (a
/// file dialog's answer) holds U+FFFD where the name on disk has bytes of invalid UTF-8; each
/// such part of the path is replaced by the one entry of its folder that Qt decodes to the
/// same text. Parts that match no entry or several stay as they are; a name without U+FFFD is
/// returned unchanged.
QString FileSystemName(const QString& chosen);

}  // namespace veltrona
