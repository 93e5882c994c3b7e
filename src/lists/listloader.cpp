#include "lists/listloader.h"

#include <QThread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
#ifdef __GLIBC__
        // The lines read are freed by now, into this thread's own heap, which would otherwise
        // keep them from the window's thread while it shows the list: give them back.
        malloc_trim(0);
#endif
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
