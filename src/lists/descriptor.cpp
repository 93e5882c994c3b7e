#include "lists/descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace lists {

void Descriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that takes nothing and says no error: a full disk, as far as a list goes.
        if (written == 0)
            return ENOSPC;
        at += written;
        left -= written;
    }
    return 0;
}

} // namespace lists
