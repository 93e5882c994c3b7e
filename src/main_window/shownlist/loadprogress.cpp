#include "main_window/shownlist/loadprogress.h"

#include "platform/twips.h"
#include "platform/yield.h"

#include <QGuiApplication>
#include <QProgressBar>

namespace {

// A load shorter than this needs no word: the list is there before the eye would read one.
constexpr qint64 momentMs = 500;

} // namespace

LoadProgress::LoadProgress(QWidget *window)
    : m_window(window)
{
}

LoadProgress::~LoadProgress()
{
    // Ended in the middle of a load: the cursor is the application's, and outlives the window.
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

void LoadProgress::progress(double share, bool inEventLoop)
{
    if (share <= 0) {
        m_clock.start();
        return;
    }
    if (share >= 1) {
        if (m_bar)
            m_bar->hide();
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
        m_busy = false;
        return;
    }
    if (!m_busy) {
        if (!m_clock.isValid() || m_clock.elapsed() < momentMs)
            return;
        m_busy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!m_bar) {
        m_bar = new QProgressBar(m_window);
        m_bar->setObjectName(QStringLiteral("loadProgress"));
        m_bar->setGeometry(platform::twipsRect(360, 2400, 4260, 300));
        m_bar->setRange(0, 100);
    }
    m_bar->setValue(int(share * 100));
    m_bar->show();
    m_bar->raise();
    // Paints and the clock only: no key or click can reach a list half shown. A list shown in
    // slices from the event loop is painted between them already, and typing goes on.
    if (!inEventLoop)
        platform::yieldToPendingEvents();
}
