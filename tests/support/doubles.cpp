/*
 * Replaces dialogs, printer, shell and clock in tests with versions that are scripted and keep a
 * record. A test queues its answers in the order the questions will come; each question is first
 * appended to `asked`, then next() takes the head of the queue if its kind matches. The shell
 * answers at once or holds its callbacks until answerHeld(), and the clock calls its watchers when
 * jumpTo() moves it.
 */
#include "support/doubles.h"

#include <QPageSize>
#include <QPrinter>
#include <QTest>

#include <utility>

void ScriptedDialogs::answerMessage(Answer answer)
{
    m_script.enqueue({Asked::Message, answer, {}});
}

void ScriptedDialogs::answerInput(const QString &text)
{
    m_script.enqueue({Asked::Input, Answer::Ok, text});
}

void ScriptedDialogs::answerSaveFile(const QString &path)
{
    m_script.enqueue({Asked::SaveFile, Answer::Ok, path});
}

void ScriptedDialogs::answerFolder(const QString &path)
{
    m_script.enqueue({Asked::Folder, Answer::Ok, path});
}

void ScriptedDialogs::answerChoice(int index)
{
    // The index travels as text, which chooseItem() turns back into a number: 2 is queued as "2".
    m_script.enqueue({Asked::Choice, Answer::Ok, QString::number(index)});
}

bool ScriptedDialogs::next(Asked::Kind kind, Step *step)
{
    // Callers append to `asked` before calling, so its last entry is the question a failure
    // quotes.
    const QString what = asked.isEmpty() ? QString() : asked.last().text;
    // On a mismatch the queued step stays at the head: with an input queued, an unexpected message
    // fails the test, yet the next input still gets its text.
    if (m_script.isEmpty() || m_script.head().kind != kind) {
        // qFail records the failure and returns, so each caller still needs a fallback, such as
        // Cancel or an empty string.
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + what), __FILE__,
                     __LINE__);
        return false;
    }
    *step = m_script.dequeue();
    return true;
}

platform::Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &text, Style style,
                                                   const QString &title,
                                                   std::optional<Answer> defaultButton)
{
    asked.append({Asked::Message, text, style, title, {}, m_buttons, defaultButton, {}});
    Step step;
    return next(Asked::Message, &step) ? step.answer : Answer::Cancel;
}

QString ScriptedDialogs::input(QWidget *, const QString &prompt, const QString &defaultText,
                               const QString &title)
{
    asked.append({Asked::Input, prompt, Style::Error, title, defaultText, m_buttons, {}, {}});
    Step step;
    return next(Asked::Input, &step) ? step.text : QString();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption,
                                      const QString &suggestedPath, const QString &)
{
    asked.append({Asked::SaveFile, caption, Style::Error, {}, suggestedPath, m_buttons, {}, {}});
    Step step;
    return next(Asked::SaveFile, &step) ? step.text : QString();
}

QString ScriptedDialogs::existingFolder(QWidget *, const QString &caption,
                                        const QString &startFolder)
{
    asked.append({Asked::Folder, caption, Style::Error, {}, startFolder, m_buttons, {}, {}});
    Step step;
    return next(Asked::Folder, &step) ? step.text : QString();
}

std::optional<int> ScriptedDialogs::chooseItem(QWidget *, const QString &title,
                                               const QString &prompt, const QStringList &items)
{
    asked.append({Asked::Choice, prompt, Style::Question, title, {}, m_buttons, {}, items});
    Step step;
    if (!next(Asked::Choice, &step))
        return std::nullopt;
    const int index = step.text.toInt();
    // A negative index plays the user who cancels.
    if (index < 0)
        return std::nullopt;
    // A script that picks an item not offered is the test's fault, not the window's.
    if (index >= items.size()) {
        QTest::qFail("the choice scripted is not among the items offered", __FILE__, __LINE__);
        return std::nullopt;
    }
    return index;
}

std::unique_ptr<QPrinter> PdfPrinter::defaultPrinter()
{
    // No output file plays a system without a default printer, and is not counted in printersMade.
    if (outputFile.isEmpty())
        return nullptr;
    ++printersMade;
    // The same PDF printer the window falls back to; A4 so that page breaks are the same
    // whatever the locale.
    std::unique_ptr<QPrinter> printer = platform::pdfPrinter(outputFile);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

void RecordingShell::open(QWidget *owner, const QString &target, Answered answered)
{
    opened.append(target);
    owners.append(owner);
    // An empty callback is held too, so answerHeld() counts it; held ones get the answer set when
    // they are released.
    if (hold)
        m_held.append(std::move(answered));
    else if (answered)
        answered({answer, error, errorText});
}

int RecordingShell::answerHeld()
{
    // The list is emptied first, so a callback that opens something again adds to the new list,
    // not the one being walked.
    const QList<Answered> held = std::exchange(m_held, {});
    for (const Answered &answered : held) {
        if (answered)
            answered({answer, error, errorText});
    }
    return int(held.size());
}

void FakeClock::watchJumps(QObject *context, const std::function<void()> &changed)
{
    m_watchers.append({context, changed});
}

void FakeClock::jumpTo(const QDateTime &to)
{
    // Set before the watchers run, so that they read the new time.
    moment = to;
    for (const auto &[context, changed] : m_watchers) {
        if (context)
            changed();
    }
}
