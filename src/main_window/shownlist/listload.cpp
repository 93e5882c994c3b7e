#include "main_window/shownlist/listload.h"

#include "lists/listloader.h"
#include "main_window/formcontrols.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/picturebutton.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A window started minimized is never painted; its list is read after this all the same.
constexpr int unpaintedMs = 500;

} // namespace

ListLoad::ListLoad(FormControls &ui, LoadState &state, const lists::CurrentList &list,
                   ItemCommands &items, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_state(state)
    , m_list(list)
    , m_items(items)
{
}

ListLoad::~ListLoad()
{
    if (m_state.reading())
        QGuiApplication::restoreOverrideCursor();
}

bool ListLoad::begin(bool afterShown, qint64 listSize)
{
    m_questionsPending = afterShown;
    // A small list shows with the window, at no cost to seeing it.
    if (!afterShown || listSize < readAtOnce)
        return true;
    holdOff(LoadState::Phase::WaitingForWindow);
    return false;
}

bool ListLoad::beginSwitch(qint64 listSize)
{
    if (m_state.reading() || listSize < readAtOnce)
        return true;
    holdOff(LoadState::Phase::ReadingInParts);
    readInBackground();
    return false;
}

void ListLoad::holdOff(LoadState::Phase phase)
{
    m_state.enter(phase);
    m_ui.holdList(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void ListLoad::windowShown()
{
    if (m_questionsPending)
        QTimer::singleShot(unpaintedMs, this, &ListLoad::finishAndAsk);
}

void ListLoad::windowPainted()
{
    // Once this paint reaches the screen, the window is there: then the list is read.
    if (m_questionsPending)
        QTimer::singleShot(0, this, &ListLoad::finishAndAsk);
}

void ListLoad::finish()
{
    if (!m_state.reading())
        return;
    const bool partsShown = m_state.phase() == LoadState::Phase::PartsShown;
    m_state.enter(LoadState::Phase::Showing);
    m_ui.List1->setEnabled(true);
    m_ui.Command8->setEnabled(true);
    m_ui.Command10->setEnabled(true);
    // Never the list left under the name of the one read: what is not in the box yet goes now.
    if (m_loader && !partsShown)
        m_items.finishShowing(m_loader->result().loaded);
    emit readNow();
    m_state.end();
    QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<lists::ListLoader> ListLoad::takeLoader()
{
    return std::move(m_loader);
}

void ListLoad::readInBackground()
{
    m_state.enter(LoadState::Phase::ReadingInParts);
    m_loader = std::make_unique<lists::ListLoader>(m_list, m_list.fileName());
    connect(m_loader.get(), &lists::ListLoader::loaded, this, [this] {
        // Ended meanwhile (the window closed), the list was taken whole.
        if (!m_loader || m_state.phase() != LoadState::Phase::ReadingInParts)
            return;
        lists::ListLoader::Result &read = m_loader->result();
        m_items.showInPieces(read.loaded, std::move(read.model), [this] {
            m_state.enter(LoadState::Phase::PartsShown);
            finishAndAsk();
        });
    });
}

void ListLoad::finishAndAsk()
{
    if (m_state.phase() == LoadState::Phase::WaitingForWindow) {
        readInBackground();
        return;
    }
    if (m_state.phase() == LoadState::Phase::ReadingInParts)
        return;
    finish();
    if (!m_questionsPending)
        return;
    m_questionsPending = false;
    emit questionsDue();
}
