#pragma once

#include "lists/folderwatcher.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/shell.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <optional>

/**
 * The folder's watch made quick for tests whose writers make each write whole, so that a short
 * settle reads nothing half written. A file they delete comes back only where a test says so.
 */
inline constexpr lists::WatchTiming quickWatch{100, 1000, 500};

/** What a window asked the user. */
struct Asked
{
    enum Kind { Message, Input, SaveFile, Folder, Choice } kind = Message;
    QString text; // message text, input prompt or file dialog caption
    platform::Dialogs::Style style = platform::Dialogs::Style::Error;
    QString title;
    QString defaultText;
    platform::Dialogs::ButtonTexts buttons; // the captions of the box's standard buttons
    std::optional<platform::Dialogs::Answer> defaultButton; // the one Enter presses
    QStringList items;                                      // the items offered to choose from
};

/**
 * Answers from a script given by the test. A question nobody scripted fails the test at
 * once and is answered with Cancel, so a test never waits on a box.
 */
class ScriptedDialogs final : public platform::Dialogs
{
public:
    void answerMessage(Answer answer);
    void answerInput(const QString &text);
    void answerSaveFile(const QString &path);
    /** The folder a folder chooser answers; an empty text is Cancel. */
    void answerFolder(const QString &path);
    /** The item a choice picks, by its place; -1 is Cancel. */
    void answerChoice(int index);
    /** Answers still waiting for their question. */
    int pending() const { return int(m_script.size()); }

    Answer message(QWidget *parent, const QString &text, Style style, const QString &title = {},
                   std::optional<Answer> defaultButton = {}) override;
    QString input(QWidget *parent, const QString &prompt, const QString &defaultText,
                  const QString &title = {}) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                         const QString &filter) override;
    void setButtonTexts(const ButtonTexts &texts) override { m_buttons = texts; }
    QString existingFolder(QWidget *parent, const QString &caption,
                           const QString &startFolder) override;
    std::optional<int> chooseItem(QWidget *parent, const QString &title, const QString &prompt,
                                  const QStringList &items) override;

    QList<Asked> asked;

private:
    struct Step
    {
        Asked::Kind kind;
        Answer answer;
        QString text;
    };
    bool next(Asked::Kind kind, Step *step);

    QQueue<Step> m_script;
    ButtonTexts m_buttons;
};

class FakeClock final : public platform::Clock
{
public:
    QDateTime now() const override { return moment; }
    void watchJumps(QObject *context, const std::function<void()> &changed) override;
    /** Sets the clock, as the system's clock being set (or a resume) would, and tells. */
    void jumpTo(const QDateTime &to);
    QDateTime moment = QDateTime(QDate(2021, 3, 5), QTime(13, 5));

private:
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_watchers;
};

/** Prints into PDF files of the test's choosing; with no file set there is no printer. */
class PdfPrinter final : public platform::Printer
{
public:
    std::unique_ptr<QPrinter> defaultPrinter() override;
    QString outputFile;
    int printersMade = 0;
};

/**
 * Records the targets it is asked to open and answers with the number the test chose: at
 * once, or, when held, only at answerHeld(), as a slow opener would.
 */
class RecordingShell final : public platform::Shell
{
public:
    void open(QWidget *owner, const QString &target, Answered answered = {}) override;
    /** Gives the held answers, in the order they were asked; returns how many there were. */
    int answerHeld();

    QStringList opened;
    QList<QWidget *> owners;
    int answer = 42;
    /** When set, the shell breaks down with this number and text instead of answering. */
    int error = 0;
    QString errorText;
    bool hold = false;

private:
    QList<Answered> m_held;
};
