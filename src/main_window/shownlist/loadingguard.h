#pragma once

/**
 * Holds `Carregando` at -1 while a load, a switch or a rebuild is under way, and puts back
 * what it was: outside news and the catalogue's picks wait until it is over.
 */
class LoadingGuard
{
public:
    explicit LoadingGuard(int &carregando)
        : m_carregando(carregando)
        , m_was(carregando)
    {
        m_carregando = -1;
    }
    ~LoadingGuard() { m_carregando = m_was; }
    LoadingGuard(const LoadingGuard &) = delete;
    LoadingGuard &operator=(const LoadingGuard &) = delete;

private:
    int &m_carregando;
    int m_was;
};
