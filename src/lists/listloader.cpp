#include "lists/listloader.h"

#include "lists/freedmemory.h"

#include <QThread>

namespace lists {

ListLoader::ListLoader(const CurrentList &list, const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_result{list, {}, {}}
{
    // The result is touched by the thread alone until it ends; wait() orders what follows.
    m_thread.reset(QThread::create([this, fileName] {
        Result &r = m_result;
        r.loaded = r.list.load(fileName);
        // Split into lines here too: for a large list that alone would keep the window busy.
        r.model.setText(r.loaded.text);
        r.model.setCounter(r.loaded.counter);
        r.model.setEncoding(r.list.encoding());
        r.model.setLineEnd(r.list.lineEnd());
        lists::giveBackFreedMemory();
    }));
    connect(m_thread.get(), &QThread::finished, this, &ListLoader::loaded);
    m_thread->start();
}

ListLoader::~ListLoader()
{
    m_thread->wait();
}

ListLoader::Result &ListLoader::result()
{
    m_thread->wait();
    return m_result;
}

} // namespace lists
