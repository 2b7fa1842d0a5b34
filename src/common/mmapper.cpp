#include "common/mmapper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {
QByteArray shmName(const QString& name) { return '/' + name.toLocal8Bit(); }

// How often a creation starts over after the block it opened was removed under it by
// its last user leaving at that moment.
constexpr int kAttachTries = 100;

// The block that the name stands for now is the one open on fd.
bool nameStillNames(const QByteArray& name, int fd) {
    const int check = shm_open(name.constData(), O_RDONLY, 0600);
    if (check < 0) return false;
    struct stat mine {}, named {};
    const bool same = fstat(fd, &mine) == 0 && fstat(check, &named) == 0 && mine.st_dev == named.st_dev &&
                      mine.st_ino == named.st_ino;
    ::close(check);
    return same;
}
}  // namespace

MMapper::~MMapper() {
    if (m_fd >= 0) CloseMap();
}

// Every user holds a shared lock on the block while it has it open; the one that can
// turn its lock into an exclusive one at the end is the last, and removes the name, so
// no record outlives both programs.
void MMapper::CloseMap() {
    if (m_view && m_view != MAP_FAILED) munmap(m_view, m_viewLength);
    m_view = nullptr;
    m_viewLength = 0;
    if (m_fd >= 0) {
        if (!m_name.isEmpty() && flock(m_fd, LOCK_EX | LOCK_NB) == 0 && nameStillNames(m_name, m_fd))
            shm_unlink(m_name.constData());
        ::close(m_fd);
    }
    m_fd = -1;
    m_name.clear();
}

void MMapper::mapView(int32_t size, uint32_t viewError) {
    struct stat st {};
    if (fstat(m_fd, &st) != 0) throw MMapperError(viewError, QStringLiteral("MapViewOfFile system error %1").arg(errno));
    // Never read or write past the end of a block another process made smaller.
    const size_t length = std::min(static_cast<size_t>(size), static_cast<size_t>(st.st_size));
    void* view = length ? mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0) : MAP_FAILED;
    if (view == MAP_FAILED) throw MMapperError(viewError, QStringLiteral("MapViewOfFile system error %1").arg(length ? errno : EINVAL));
    m_view = view;
    m_viewLength = length;
    m_mappedSize = static_cast<int32_t>(length);
}

bool MMapper::CreateMap(const QString& name, int32_t size) {
    if (size < 1) throw MMapperError(ErrSize, QStringLiteral("Size must be at least 1 byte"));
    if (m_fd >= 0) CloseMap();
    const QByteArray n = shmName(name);
    for (int attempt = 0; attempt < kAttachTries; ++attempt) {
        bool existed = false;
        int fd = shm_open(n.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST) {
            existed = true;
            fd = shm_open(n.constData(), O_RDWR, 0600);
            if (fd < 0 && errno == ENOENT) continue;  // its last user just removed it
        }
        if (fd < 0) throw MMapperError(ErrCreate, QStringLiteral("CreateFileMapping system error %1").arg(errno));
        if (flock(fd, LOCK_SH) != 0) {
            const int err = errno;
            ::close(fd);
            throw MMapperError(ErrCreate, QStringLiteral("CreateFileMapping system error %1").arg(err));
        }
        // Made but not yet sized by a peer that is a step behind: whoever comes first sizes
        // it (both ask for the same size), so nobody ever maps an empty block.
        struct stat st {};
        if (fstat(fd, &st) != 0 || (st.st_size == 0 && ftruncate(fd, size) != 0)) {
            const int err = errno;
            ::close(fd);
            throw MMapperError(ErrCreate, QStringLiteral("CreateFileMapping system error %1").arg(err));
        }
        // The block was removed between opening and locking it: start over on the name.
        if (!nameStillNames(n, fd)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_name = n;
        mapView(size, ErrCreateView);
        return existed;
    }
    throw MMapperError(ErrCreate, QStringLiteral("CreateFileMapping system error %1").arg(EAGAIN));
}

void MMapper::OpenMap(const QString& name, int32_t size) {
    if (size < 1) throw MMapperError(ErrSize, QStringLiteral("Size must be at least 1 byte"));
    if (m_fd >= 0) CloseMap();
    const QByteArray n = shmName(name);
    const int fd = shm_open(n.constData(), O_RDWR, 0600);
    if (fd < 0) throw MMapperError(ErrOpen, QStringLiteral("OpenFileMapping system error %1").arg(errno));
    flock(fd, LOCK_SH);
    m_fd = fd;
    m_name = n;
    mapView(size, ErrOpenView);
}

void MMapper::ReadMap(void* destination, int32_t size) const {
    if (size > m_mappedSize) throw MMapperError(ErrSize, QStringLiteral("Size must not exceed mapped size"));
    if (m_fd < 0 || !m_view) throw MMapperError(ErrReadNotOpen, QStringLiteral("ReadMap: Map not open"));
    if (size > 0) std::memcpy(destination, m_view, static_cast<size_t>(size));
}

void MMapper::WriteMap(const void* source, int32_t size) {
    if (size > m_mappedSize) throw MMapperError(ErrSize, QStringLiteral("Size must not exceed mapped size"));
    if (m_fd < 0 || !m_view) throw MMapperError(ErrWriteNotOpen, QStringLiteral("WriteMap: Map not open"));
    if (size > 0) std::memcpy(m_view, source, static_cast<size_t>(size));
}

void MMapper::RemoveMap(const QString& name) { shm_unlink(shmName(name).constData()); }
