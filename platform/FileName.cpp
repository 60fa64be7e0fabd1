// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileName.h"

#include <dirent.h>

#include <QFile>
#include <QStringList>
#include <cstdint>

namespace veltrona {

namespace {

/// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when it is not one
/// (overlong forms, surrogates and values above U+10FFFF are not valid).
int validSequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<uint8_t>(bytes[k]); };
    const uint8_t lead = at(i);
    if (lead < 0x80) return 1;
    int length = 0;
    uint32_t value = 0;
    // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and F5 and above
    // would pass U+10FFFF, so none of them can lead a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is invalid; this check also keeps the loop below
    // inside the array.
    if (i + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const uint8_t next = at(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // ED B2 80 would give 0xDC80, the same unit that stands for the escaped byte 80; refusing
    // surrogates keeps the two apart.
    if (length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) return 0;
    if (length == 4 && (value < 0x10000 || value > 0x10FFFF)) return 0;
    return length;
}

bool isEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

}  // namespace

QByteArray FileNameBytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart) bytes.append(name.mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A low surrogate that does not end a pair is an escaped byte.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        // In the pair D83D DC80 (U+1F480) the second unit lies in the escape range but belongs to
        // a character, so it stays in the run for toUtf8.
        if (isEscapedByte(unit) && !paired) {
            flushRun(i);
            bytes.append(static_cast<char>(unit - 0xDC00));
            runStart = i + 1;
        }
    }
    flushRun(name.size());
    return bytes;
}

// Alternates between the longest valid stretch and one escaped byte: 61 FF 62 becomes "a", U+DCFF,
// "b".
QString FileNameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype end = i;
        while (end < bytes.size()) {
            const int length = validSequenceLength(bytes, end);
            if (length == 0) break;
            end += length;
        }
        if (end > i) name.append(QString::fromUtf8(bytes.constData() + i, end - i));
        if (end < bytes.size()) {
            name.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<uint8_t>(bytes[end]))));
            // Only one byte is skipped, so in E2 28 the E2 is escaped and the 28 is still read as
            // "(".
            ++end;
        }
        i = end;
    }
    return name;
}

QString FileSystemName(const QString& chosen) {
    if (!chosen.contains(QChar(0xFFFD))) return chosen;
    const QStringList parts = chosen.split(QLatin1Char('/'));
    QString resolved;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const QString& part = parts[p];
        QString kept = part;
        if (part.contains(QChar(0xFFFD))) {
            // An empty prefix after the first part means the path began with a slash, so the
            // search starts at the root; a relative path starts in the current directory.
            const QString folder = p == 0 ? QStringLiteral(".")
                                          : (resolved.isEmpty() ? QStringLiteral("/") : resolved);
            // The folder is the prefix already resolved, so its escaped bytes reach the disk
            // intact. If it cannot be opened, the part is kept.
            if (DIR* dir = ::opendir(FileNameBytes(folder).constData())) {
                int matches = 0;
                QString match;
                while (const dirent* entry = ::readdir(dir)) {
                    const QByteArray entryName(entry->d_name);
                    if (QFile::decodeName(entryName) == part) {
                        ++matches;
                        match = FileNameFromBytes(entryName);
                    }
                }
                ::closedir(dir);
                // Names ending in FE and FF can decode to the same text; with two matches,
                // choosing either might name the wrong file.
                if (matches == 1) kept = match;
            }
        }
        resolved += (p == 0 ? QString() : QStringLiteral("/")) + kept;
    }
    return resolved;
}

}  // namespace veltrona
