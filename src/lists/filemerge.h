#pragma once

#include "lists/outsidechanges.h"
#include "lists/outsidemerge.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QThread;

namespace lists {

/**
 * Another program's changes merged into the file of a list the window has left, on a thread of
 * its own however large the list: neither side loses a line. What the other program appends
 * meanwhile to the file a write replaces is merged in turn, for a few rounds. done() tells, on
 * the thread that made it, that the result is ready.
 */
class FileMerge : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        OutsideChangeList rest; // what came while the last round was written, still to merge
        // Each file a write replaced, with what it held then, for a later look.
        QList<std::pair<std::shared_ptr<HeldFile>, QByteArray>> replaced;
        std::optional<QString> error; // why the list could not be written
    };

    /** The merge itself, on the thread that calls it. */
    static Result run(const QString &path, OutsideChangeList changes, int rounds);

    /** Starts the merge on its thread. */
    FileMerge(const QString &path, OutsideChangeList changes, int rounds,
              QObject *parent = nullptr);
    ~FileMerge() override;

    const QString &path() const { return m_path; }
    /** The result; waits for the merge to end, which done() tells without a wait. */
    Result take();

signals:
    void done();

private:
    QString m_path;
    Result m_result;
    std::unique_ptr<QThread> m_thread;
};

} // namespace lists
