/*
 * Asks for a text, searches the folder's lists on a worker thread and brings the match found or
 * chosen into view. Control runs from ask through the worker to a queued call back on this
 * object's thread, then answer, show and, once the list is read, selectFrom. m_thread doubles as
 * the busy flag: it is set from the start of a search until its result arrives. m_needle carries
 * the text across these steps, and finished is emitted at whichever step ends the search.
 */
#include "main_window/listbox/folderfinder.h"

#include "lists/findtext.h"
#include "lists/foldersearch.h"
#include "main_window/listbox/finder.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/notice.h"
#include "main_window/shownlist/shownlist.h"
#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QThread>

FolderFinder::FolderFinder(QWidget *window, ShownList &shown, QPlainTextEdit *listBox,
                           const ItemCommands &items, platform::Dialogs &dialogs, Notice &notice)
    : QObject(window)
    , m_window(window)
    , m_shown(shown)
    , m_listBox(listBox)
    , m_items(items)
    , m_dialogs(dialogs)
    , m_notice(notice)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &FolderFinder::ask);
}

FolderFinder::~FolderFinder()
{
    // The flag goes up before the wait, so the search can end early; the worker reads m_stop in
    // this object, which must therefore outlive it.
    m_stop = true;
    if (m_thread)
        m_thread->wait();
}

void FolderFinder::ask()
{
    // Nothing to show a match in while the help page covers the list; one search at a time.
    if (m_listBox->isHidden() || m_thread)
        return;
    //: pt_BR: Procurar em todas as listas:
    const QString needle = m_dialogs.input(m_window, tr("Find in every list:"), m_needle);
    // An empty answer leaves the previous needle in place to be offered next time.
    if (needle.isEmpty())
        return;
    m_needle = needle;
    // The list shown is searched as the window holds it, written or not.
    const QString folder = m_shown.list().directory();
    // While the item commands are busy, no file name or lines are handed over for the shown list.
    const QString shownFile = m_items.busy() ? QString() : m_shown.arquivo();
    const QStringList shownLines = shownFile.isEmpty() ? QStringList() : m_items.model().lines();
    // The texts are captured by value, so the worker shares only m_stop with the window's thread.
    m_thread.reset(QThread::create([this, needle, folder, shownFile, shownLines] {
        std::vector<lists::FolderMatch> matches
            = lists::FolderSearch({needle}).run(folder, &m_stop, shownFile, shownLines);
        QMetaObject::invokeMethod(
            this,
            [this, matches = std::move(matches)] {
                // This call is posted from inside the worker, which may still be returning: a
                // QThread must have finished before it is destroyed.
                m_thread->wait();
                m_thread.reset();
                answer(matches);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

void FolderFinder::answer(const std::vector<lists::FolderMatch> &matches)
{
    if (matches.empty()) {
        //: pt_BR: "%1" não está em nenhuma lista.
        m_notice.sayBriefly(tr("\"%1\" is in no list.").arg(m_needle));
        emit finished();
        return;
    }
    if (matches.size() == 1) {
        show(matches.front());
        return;
    }
    QStringList choices;
    choices.reserve(qsizetype(matches.size()));
    for (const lists::FolderMatch &match : matches)
        choices.append(QStringLiteral("%1 \u2014 %2")
                           .arg(lists::entryOfFile(match.fileName), lists::itemText(match.text)));
    //: pt_BR: Procurar em todas as listas
    const std::optional<int> chosen = m_dialogs.chooseItem(m_window, tr("Find in every list"),
                                                           //: pt_BR: Encontrado em:
                                                           tr("Found in:"), choices);
    // With three matches, only 0 to 2 pass; a cancelled choice ends the search.
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= matches.size()) {
        emit finished();
        return;
    }
    show(matches.at(std::size_t(*chosen)));
}

void FolderFinder::show(const lists::FolderMatch &match)
{
    if (!m_shown.showListFile(match.fileName)) {
        emit finished();
        return;
    }
    // The line is copied because the match belongs to a vector that may be gone by the time the
    // list is read.
    m_shown.whenRead(match.fileName, this, [this, line = match.line](bool read) {
        if (read)
            selectFrom(line);
        emit finished();
    });
}

void FolderFinder::selectFrom(qsizetype line)
{
    const lists::ListModel &model = m_items.model();
    const lists::ListPlace start{std::min(line, model.lineCount() - 1), 0};
    const lists::TextMatch match
        = lists::TextFinder(model.lines())
              .find(m_needle, model.offsetOf(start), lists::FindDirection::Forward);
    if (match.found())
        selectMatch(m_listBox, model, match);
}
