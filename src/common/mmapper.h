#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

// A failure of a shared-memory operation: number, source ("MMapper") and description.
// These are the only errors that leave their routine; every caller may ignore them.
class MMapperError : public std::runtime_error {
public:
    MMapperError(uint32_t number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    uint32_t number() const { return m_number; }
    QString source() const { return QStringLiteral("MMapper"); }
    QString description() const { return m_description; }

private:
    uint32_t m_number;
    QString m_description;
};

// One named shared-memory block shared with the partner POS program (POSIX shm under
// the same name, mode 0600). It copies bytes in and out and knows nothing of records.
// Closing never removes the name: the partner, which knows nothing of this program's
// conventions, may still hold the block and poll it, and the next start must attach to it.
class MMapper {
public:
    static constexpr uint32_t ErrSize = 5;
    static constexpr uint32_t ErrCreate = 0x80049300u;
    static constexpr uint32_t ErrCreateView = 0x80049302u;
    static constexpr uint32_t ErrOpen = 0x80049304u;
    static constexpr uint32_t ErrOpenView = 0x80049306u;
    static constexpr uint32_t ErrReadNotOpen = 0x80049308u;
    static constexpr uint32_t ErrWriteNotOpen = 0x8004930Au;

    MMapper() = default;
    ~MMapper();
    MMapper(const MMapper&) = delete;
    MMapper& operator=(const MMapper&) = delete;

    void CloseMap();
    // True when the block existed already (made by this or another process).
    bool CreateMap(const QString& name, int32_t size);
    void OpenMap(const QString& name, int32_t size);
    void ReadMap(void* destination, int32_t size) const;
    void WriteMap(const void* source, int32_t size);

    bool isOpen() const { return m_fd >= 0; }
    // Removes the named block from the system (only tests and the partner tool clean up with it).
    static void RemoveMap(const QString& name);

private:
    void mapView(int32_t size, uint32_t viewError);

    int m_fd = -1;
    void* m_view = nullptr;
    size_t m_viewLength = 0;
    int32_t m_mappedSize = 0;
};
