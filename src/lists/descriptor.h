#pragma once

#include <QByteArrayView>

#include <utility>

namespace lists {

/** A file descriptor, closed when it goes out of scope. */
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    /** Closes the one held, if any, and holds `fd`. */
    void reset(int fd = -1);
    /** Gives the descriptor up without closing it. */
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

/** Writes all of the bytes at the descriptor's offset: 0, or the errno of the write that failed. */
int writeAll(int fd, QByteArrayView bytes);

} // namespace lists
