#pragma once

#include "main_window/loadingguard.h"

#include <QObject>

#include <optional>

class FormControls;

/**
 * The first list at start: read at once, or once the window has been painted, so that the
 * window shows at once however large the list. While it waits nothing can be typed, added,
 * picked or written, and `Carregando` holds outside news off. The start-up questions come
 * once the list is shown.
 */
class FirstListLoad : public QObject
{
    Q_OBJECT

public:
    FirstListLoad(FormControls &ui, int &carregando, QObject *parent = nullptr);

    /**
     * Starts: true where the list is to be read now; false where it waits for the window
     * (afterShown, and a list too large to be read within a frame).
     */
    bool begin(bool afterShown, qint64 listSize);
    /** The window was shown, or painted: the list waiting is read, then the questions come. */
    void windowShown();
    void windowPainted();
    /** Reads the list now if it waits (the window ends before it was shown). */
    void finish();
    bool waiting() const { return m_waiting; }

signals:
    /** Read the list now. */
    void readNow();
    /** The list is shown: ask what start-up asks. */
    void questionsDue();

private:
    void finishAndAsk();

    FormControls &m_ui;
    int &m_carregando;
    std::optional<LoadingGuard> m_holding;
    bool m_waiting = false;
    bool m_questionsPending = false;
};
