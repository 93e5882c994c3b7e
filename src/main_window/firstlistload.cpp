#include "main_window/firstlistload.h"

#include "lists/listloader.h"
#include "main_window/formcontrols.h"
#include "main_window/itemcommands.h"
#include "main_window/picturebutton.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A list smaller than this is read in less than a frame: it shows with the window, at no
// cost to seeing it.
constexpr qint64 readAtOnce = 256 * 1024;

// A window started minimized is never painted; its list is read after this all the same.
constexpr int unpaintedMs = 500;

} // namespace

FirstListLoad::FirstListLoad(FormControls &ui, int &carregando, const lists::CurrentList &list,
                             ItemCommands &items, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_carregando(carregando)
    , m_list(list)
    , m_items(items)
{
}

FirstListLoad::~FirstListLoad() = default;

bool FirstListLoad::begin(bool afterShown, qint64 listSize)
{
    m_questionsPending = afterShown;
    if (!afterShown || listSize < readAtOnce)
        return true;
    // Typing goes on, and is seen at once; nothing may be added or written before the list is
    // there to take it.
    m_waiting = true;
    m_ui.Command1->setEnabled(false);
    m_ui.Command2->setEnabled(false);
    m_ui.Command3->setVisible(false);
    m_ui.List1->setEnabled(false);
    m_ui.Command8->setEnabled(false);
    m_ui.Command10->setEnabled(false);
    m_holding.emplace(m_carregando);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

void FirstListLoad::windowShown()
{
    if (m_questionsPending)
        QTimer::singleShot(unpaintedMs, this, &FirstListLoad::finishAndAsk);
}

void FirstListLoad::windowPainted()
{
    // Once this paint reaches the screen, the window is there: then the list is read.
    if (m_questionsPending)
        QTimer::singleShot(0, this, &FirstListLoad::finishAndAsk);
}

void FirstListLoad::finish()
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

std::unique_ptr<lists::ListLoader> FirstListLoad::takeLoader()
{
    return std::move(m_loader);
}

void FirstListLoad::readInBackground()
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

void FirstListLoad::finishAndAsk()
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
