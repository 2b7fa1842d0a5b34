#include "common/mmapper.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {
QByteArray shmName(const QString& name) { return '/' + name.toLocal8Bit(); }

// How often a creation looks again when the block came or went between its open and its make
// (the partner starting or a test cleaning up at that moment).
constexpr int kAttachTries = 100;

MMapperError createError(int err) {
    return MMapperError(MMapper::ErrCreate, QStringLiteral("CreateFileMapping system error %1").arg(err));
}
}  // namespace

MMapper::~MMapper() {
    if (m_fd >= 0) CloseMap();
}

// The name stays: the partner may hold the block, and a Windows mapping lives while either
// side holds it, so the next start of this program must find the block the partner polls.
void MMapper::CloseMap() {
    if (m_view && m_view != MAP_FAILED) munmap(m_view, m_viewLength);
    m_view = nullptr;
    m_viewLength = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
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
        // The block that exists is opened as it stands (a request the partner left in it
        // stays); only where none exists is one made.
        bool existed = true;
        int fd = shm_open(n.constData(), O_RDWR, 0600);
        if (fd < 0 && errno == ENOENT) {
            existed = false;
            fd = shm_open(n.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
            if (fd < 0 && errno == EEXIST) continue;  // the partner made it meanwhile
        }
        if (fd < 0) throw createError(errno);
        // Made but not yet sized by a peer that is a step behind: whoever comes first sizes
        // it (both ask for the same size), so nobody ever maps an empty block.
        struct stat st {};
        if (fstat(fd, &st) != 0 || (st.st_size == 0 && ftruncate(fd, size) != 0)) {
            const int err = errno;
            ::close(fd);
            throw createError(err);
        }
        m_fd = fd;
        mapView(size, ErrCreateView);
        return existed;
    }
    throw createError(EAGAIN);
}

void MMapper::OpenMap(const QString& name, int32_t size) {
    if (size < 1) throw MMapperError(ErrSize, QStringLiteral("Size must be at least 1 byte"));
    if (m_fd >= 0) CloseMap();
    const QByteArray n = shmName(name);
    const int fd = shm_open(n.constData(), O_RDWR, 0600);
    if (fd < 0) throw MMapperError(ErrOpen, QStringLiteral("OpenFileMapping system error %1").arg(errno));
    m_fd = fd;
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
