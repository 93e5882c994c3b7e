// Preloaded into a test, makes the system look like a network or FUSE file system that knows
// no RENAME_NOREPLACE: renameat2() with that flag fails with EINVAL, as theirs does.

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>

extern "C" int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                         unsigned int flags)
{
    if (flags & RENAME_NOREPLACE) {
        errno = EINVAL;
        return -1;
    }
    using Real = int (*)(int, const char *, int, const char *, unsigned int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat2"));
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}
