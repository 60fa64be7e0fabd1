// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built program run as a process, as a user runs it from a shell: in a folder of the
// test's, with the user's folders inside a folder of the test's and no display.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace veltrona::testing {

/// How a run of the program ended: its exit status (-1 when it crashed or did not end) and
/// what it wrote on its standard output and error.
struct ProgramResult {
    int status = -1;
    QString out;
    QString err;
};

/// This process's environment without a display, with the user's configuration and data
/// folders at `home`/config and `home`/data and the runtime folder at `runtime`.
inline QProcessEnvironment ProgramEnvironment(const QString& home, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
    env.insert("XDG_DATA_HOME", home + QStringLiteral("/data"));
    return env;
}

/// Runs the built program with `arguments` in `folder` and waits for it (two minutes at most,
/// a failure of the test when it takes longer).
inline ProgramResult RunProgram(const QStringList& arguments, const QString& folder,
                                const QProcessEnvironment& env) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELTRONA_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

}  // namespace veltrona::testing
