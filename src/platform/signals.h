#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

/**
 * SIGTERM, SIGINT and SIGHUP as a Qt signal on the main thread. The handler only writes the
 * signal's number into a pipe; a signal caught before start() waits there.
 */
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    /** Gives the signals their default action back. */
    ~TerminationSignals() override;

    /** From the next turn of the event loop on, emits received() for each signal caught,
        those caught so far first. */
    void start();

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
