#pragma once

#include "lists/currentlist.h"
#include "lists/listfile.h"
#include "lists/listmodel.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace lists {

/**
 * Reads and decodes a list file on a thread of its own, so that the window's thread goes on
 * answering while a large list is read. Tells loaded() on the thread that made it.
 */
class ListLoader : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        CurrentList list; // the list it was given, with the file read as its current one
        LoadedText loaded;
        ListModel model; // the loaded text as lines, its encoding and line end
    };

    /** Starts reading the file of that name in a copy of the list. */
    ListLoader(const CurrentList &list, const QString &fileName, QObject *parent = nullptr);
    ~ListLoader() override;

    /** What was read; waits for the reading to end, which loaded() tells without a wait. */
    Result &result();

signals:
    void loaded();

private:
    Result m_result;
    std::unique_ptr<QThread> m_thread;
};

} // namespace lists
