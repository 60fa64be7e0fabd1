// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the file format tests: whole files written and read back in a temporary folder,
// the folder's listing, the message of an IoError, and writes with an injected failure.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/BinaryFile.h"

namespace veltrona::testing {

/// The bytes of a file, or "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
}

/// Makes `path` a file `bytes` long that holds only a hole (a sparse file: it takes no disk),
/// replacing what was there; fails the test when it cannot.
inline void putSparseFile(const QString& path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(bytes));
}

/// Writes `bytes` as the whole file, replacing what was there; fails the test when it cannot.
inline void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// Names in the folder, hidden ones included, so a leftover temporary shows up.
inline QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// Runs `body` and returns the IoError's message, or "<no error>".
template <typename Body>
std::string ioErrorOf(Body&& body) {
    try {
        body();
    } catch (const IoError& error) {
        return error.what();
    }
    return "<no error>";
}

/// A failed file operation: the nth call of `op` fails with `errnoValue`, and the writer then
/// reports `message`.
struct InjectedFailure {
    FileOp op;
    int nth;
    int errnoValue;
    const char* message;
};

/// Runs `body` with the failure injected and returns the IoError's message, or "<no error>".
/// Fails the test when the failing call was never reached.
template <typename Body>
std::string ioErrorWith(const InjectedFailure& failure, Body&& body) {
    FailNthFileOp faults(failure.op, failure.nth, failure.errnoValue);
    std::string message;
    {
        ScopedFileFaults installed(faults);
        message = ioErrorOf(body);
    }
    EXPECT_TRUE(faults.fired());
    return message;
}

}  // namespace veltrona::testing
