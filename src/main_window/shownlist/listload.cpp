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

ListLoad::ListLoad(FormControls &ui, int &carregando, const lists::CurrentList &list,
                   ItemCommands &items, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_carregando(carregando)
    , m_list(list)
    , m_items(items)
{
}

ListLoad::~ListLoad()
{
    if (m_waiting)
        QGuiApplication::restoreOverrideCursor();
}

bool ListLoad::begin(bool afterShown, qint64 listSize)
{
    m_questionsPending = afterShown;
    // A small list shows with the window, at no cost to seeing it.
    if (!afterShown || listSize < readAtOnce)
        return true;
    holdOff();
    return false;
}

bool ListLoad::beginSwitch(qint64 listSize)
{
    if (m_waiting || listSize < readAtOnce)
        return true;
    holdOff();
    readInBackground();
    return false;
}

void ListLoad::holdOff()
{
    m_waiting = true;
    m_shownInParts = false;
    m_ui.holdList(true);
    m_holding.emplace(m_carregando);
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
    if (!m_waiting)
        return;
    m_waiting = false;
    m_ui.List1->setEnabled(true);
    m_ui.Command8->setEnabled(true);
    m_ui.Command10->setEnabled(true);
    m_holding.reset();
    emit readNow();
    QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<lists::ListLoader> ListLoad::takeLoader()
{
    return std::move(m_loader);
}

void ListLoad::readInBackground()
{
    m_loader = std::make_unique<lists::ListLoader>(m_list, m_list.fileName());
    connect(m_loader.get(), &lists::ListLoader::loaded, this, [this] {
        // Ended meanwhile (the window closed), the list was taken whole.
        if (!m_loader)
            return;
        lists::ListLoader::Result &read = m_loader->result();
        m_items.showInPieces(read.loaded, std::move(read.model), [this] {
            m_shownInParts = true;
            finishAndAsk();
        });
    });
}

void ListLoad::finishAndAsk()
{
    if (m_waiting && !m_shownInParts) {
        if (!m_loader)
            readInBackground();
        return;
    }
    finish();
    if (!m_questionsPending)
        return;
    m_questionsPending = false;
    emit questionsDue();
}
