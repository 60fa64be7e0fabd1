// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFont>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <optional>

#include "platform/ui/DialogService.h"

namespace veltrona::testing {

/// Answers the system dialogs from a script and records every message shown.
class ScriptedDialogs final : public DialogService {
public:
    void showMessage(QWidget*, const QString& text) override { messages.append(text); }
    // The filter and suffix are noted before an answer is taken, so a cancelled dialog leaves them
    // too. Opening and saving share these two fields: the latest call of either kind overwrites
    // them.
    std::optional<QString> openFileName(QWidget*, const QString& filter, const QString& suffix) override {
        lastFilter = filter;
        lastSuffix = suffix;
        return next(openAnswers);
    }
    std::optional<QString> saveFileName(QWidget*, const QString& filter, const QString& suffix) override {
        lastFilter = filter;
        lastSuffix = suffix;
        return next(saveAnswers);
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override {
        if (fontAnswers.empty()) return std::nullopt;
        std::optional<QFont> answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }

    // Each call uses up one choice. With Cancel then Discard queued, the first close is cancelled,
    // the second discards, and later calls get the fallback.
    SaveChoice askToSave(QWidget*, const QString& question) override {
        questions.append(question);
        if (saveChoices.empty()) return SaveChoice::Discard;
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }

    // The answer has three states: true restores, false discards, and nullopt closes the question
    // undecided. An unscripted question gets false, not nullopt, so a test that needs the recovery
    // copy kept must queue nullopt.
    std::optional<bool> askToRestore(QWidget*, const QString& question) override {
        restoreQuestions.append(question);
        if (restoreAnswers.empty()) return false;
        const std::optional<bool> answer = restoreAnswers.front();
        restoreAnswers.pop_front();
        return answer;
    }

    QStringList messages;
    QStringList restoreQuestions;                   ///< recovery copies offered so far
    std::deque<std::optional<bool>> restoreAnswers;  ///< empty = Discard
    QStringList questions;                ///< "Save changes to ...?" asked so far
    std::deque<SaveChoice> saveChoices;   ///< empty = Discard
    std::deque<std::optional<QString>> openAnswers;  ///< nullopt = the user cancels
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    QString lastFilter;
    QString lastSuffix;

private:
    // An exhausted script and a queued nullopt both read as a cancel. The answer is copied out
    // first because pop_front destroys the element that front refers to.
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

/// Makes a fresh temporary folder the working directory for the life of the object.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    // This body runs before the members are destroyed, so the process has left the folder by the
    // time QTemporaryDir deletes it.
    ~ScopedWorkingDirectory() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    // Only builds the path; no file is created.
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace veltrona::testing
