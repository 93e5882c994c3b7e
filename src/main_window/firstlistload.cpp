#include "main_window/firstlistload.h"

#include "main_window/formcontrols.h"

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

FirstListLoad::FirstListLoad(FormControls &ui, int &carregando, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_carregando(carregando)
{
}

bool FirstListLoad::begin(bool afterShown, qint64 listSize)
{
    m_questionsPending = afterShown;
    if (!afterShown || listSize < readAtOnce)
        return true;
    // Nothing may be typed, added or written before the list is there to take it.
    m_waiting = true;
    m_ui.setEditingEnabled(false);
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

void FirstListLoad::finishAndAsk()
{
    finish();
    if (!m_questionsPending)
        return;
    m_questionsPending = false;
    emit questionsDue();
}
