#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

/**
 * Where the load of the list shown is, in one place: the phase it is in, and what waits for it
 * to be over. `Carregando` follows it: -1 while any phase but Idle lasts, so that outside news,
 * the catalogue's picks and every command that would change the list wait, typing going on.
 */
class LoadState
{
public:
    enum class Phase {
        /** The list shown is all there. */
        Idle,
        /** A list is being put in the box, or the catalogue read again, on the window's thread. */
        Showing,
        /** The first list, too large to be read within a frame, waits for the window to show. */
        WaitingForWindow,
        /** A large list is read on the loader's thread and shown in slices between events. */
        ReadingInParts,
        /** All of it is in the box; the load ends with it taken from the loader. */
        PartsShown,
        /** Another program's change or a conflict copy is merged off the window's thread. */
        Merging,
    };

    LoadState() = default;
    LoadState(const LoadState &) = delete;
    LoadState &operator=(const LoadState &) = delete;

    Phase phase() const { return m_phase; }
    /** Anything but Idle: nothing may read or change the list shown yet. */
    bool busy() const { return m_phase != Phase::Idle; }
    /** A large list is being read, from waiting for the window until it is taken whole. */
    bool reading() const;
    int carregando() const { return Carregando; }

    /** A phase that lasts across events begins, or goes on as the next one. */
    void enter(Phase phase);
    /** The load or merge is over: what waited for it runs now, unless it begins another. */
    void end();

    /** Showing from here to the scope's end, where nothing else was under way. */
    class Showing
    {
    public:
        explicit Showing(LoadState &state);
        ~Showing();
        Showing(const Showing &) = delete;
        Showing &operator=(const Showing &) = delete;

    private:
        LoadState &m_state;
        bool m_began;
    };

    /**
     * Runs `then` once no load or merge is under way: at once where none is, otherwise as the
     * one under way ends, in the order asked; never once `context` is gone.
     */
    void whenIdle(QObject *context, std::function<void()> then);

private:
    void set(Phase phase);
    void runWaiting();

    Phase m_phase = Phase::Idle;
    int Carregando = 0; // by its designer name
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};
