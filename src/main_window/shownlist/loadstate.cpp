#include "main_window/shownlist/loadstate.h"

bool LoadState::reading() const
{
    return m_phase == Phase::WaitingForWindow || m_phase == Phase::ReadingInParts
           || m_phase == Phase::PartsShown;
}

void LoadState::enter(Phase phase)
{
    set(phase);
}

void LoadState::end()
{
    set(Phase::Idle);
}

void LoadState::set(Phase phase)
{
    m_phase = phase;
    Carregando = phase == Phase::Idle ? 0 : -1;
    if (phase == Phase::Idle)
        runWaiting();
}

void LoadState::runWaiting()
{
    // Each runs with nothing under way; one that begins another load leaves the rest to its end.
    while (m_phase == Phase::Idle && !m_waiting.isEmpty()) {
        const auto [context, then] = m_waiting.takeFirst();
        if (context)
            then();
    }
}

void LoadState::whenIdle(QObject *context, std::function<void()> then)
{
    if (m_phase == Phase::Idle && m_waiting.isEmpty()) {
        then();
        return;
    }
    m_waiting.append({context, std::move(then)});
}

LoadState::Showing::Showing(LoadState &state)
    : m_state(state)
    , m_began(state.phase() == Phase::Idle)
{
    if (m_began)
        m_state.set(Phase::Showing);
}

LoadState::Showing::~Showing()
{
    // A phase begun meanwhile (a large list read after all) stays.
    if (m_began && m_state.phase() == Phase::Showing)
        m_state.set(Phase::Idle);
}
