#include "lists/listloader.h"

#include <QThread>

namespace lists {

ListLoader::ListLoader(const CurrentList &list, const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_result{list, {}}
{
    // The result is touched by the thread alone until it ends; wait() orders what follows.
    m_thread.reset(
        QThread::create([this, fileName] { m_result.loaded = m_result.list.load(fileName); }));
    connect(m_thread.get(), &QThread::finished, this, &ListLoader::loaded);
    m_thread->start();
}

ListLoader::~ListLoader()
{
    m_thread->wait();
}

const ListLoader::Result &ListLoader::result()
{
    m_thread->wait();
    return m_result;
}

} // namespace lists
