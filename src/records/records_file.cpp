#include "records/records_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "records/file_error.h"

namespace busdesk {

namespace {
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
}

RecordsFile::~RecordsFile() {
    forget();
}

void RecordsFile::forget() {
    if (fd_ >= 0) {
        calls_.close(fd_);
    }
    fd_ = -1;
    position_ = 0;
}

void RecordsFile::fail(int error) const {
    throw FileError(fileCodeFromErrno(error, name_));
}

void RecordsFile::openWith(const std::string& name, int flags) {
    forget();
    name_ = name;
    const int fd = calls_.open(name.c_str(), flags, kNewFileMode);
    if (fd < 0) {
        fail(errno);
    }
    fd_ = fd;
}

void RecordsFile::create(const std::string& name) {
    openWith(name, O_RDWR | O_CREAT | O_TRUNC);
}

void RecordsFile::open(const std::string& name) {
    openWith(name, O_RDWR);
}

std::int64_t RecordsFile::wholeRecords() {
    const off_t size = calls_.size(fd_);
    if (size < 0) {
        fail(errno);
    }
    return size / static_cast<off_t>(kRecordSize);
}

bool RecordsFile::atEnd() {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    return position_ >= wholeRecords();
}

std::size_t RecordsFile::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t count,
                                int& failure) {
    std::size_t got = 0;
    failure = 0;
    while (got < count) {
        const ssize_t n = calls_.pread(fd_, buffer + got, count - got, offset + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure = n == 0 ? file_code::kReadBeyondEnd : fileCodeFromErrno(errno, name_);
            break;
        }
        got += n;
    }
    return got;
}

TTripRecord RecordsFile::readNext() {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    TRecordImage image{};
    int failure = 0;
    readAt(position_ * kRecordSize, image.data(), kRecordSize, failure);
    if (failure != 0) {
        throw FileError(failure);
    }
    ++position_;
    return recordFromImage(image);
}

void RecordsFile::append(const TTripRecord& trip) {
    if (!isOpen()) {
        throw FileError(file_code::kAccessDenied);
    }
    const std::int64_t slot = wholeRecords();
    const TRecordImage image = recordImage(trip);
    std::size_t written = 0;
    while (written < kRecordSize) {
        const ssize_t n = calls_.pwrite(fd_, image.data() + written, kRecordSize - written,
                                        slot * kRecordSize + written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(errno);
        }
        if (n == 0) {
            throw FileError(file_code::kDiskFull);
        }
        written += n;
    }
    // EINVAL: the file is of a kind that cannot be synchronised; the bytes are written.
    if (calls_.fdatasync(fd_) != 0 && errno != EINVAL) {
        fail(errno);
    }
    position_ = slot + 1;
}

bool RecordsFile::load(TTripTable& table, std::int32_t& tripCount) {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    const std::int64_t available = std::max<std::int64_t>(wholeRecords() - position_, 0);
    const std::int64_t wanted = std::min<std::int64_t>(available, kTripSlots - tripCount);

    std::vector<std::uint8_t> bytes(wanted * kRecordSize);
    int failure = 0;
    // A short read means the file shrank or the device failed while loading: the records that
    // arrived whole are kept all the same.
    const std::size_t got = readAt(position_ * kRecordSize, bytes.data(), bytes.size(), failure);

    const std::size_t arrived = got / kRecordSize;
    for (std::size_t i = 0; i < arrived; ++i) {
        const std::span<const std::uint8_t, kRecordSize> image(bytes.data() + i * kRecordSize,
                                                               kRecordSize);
        table[++tripCount] = recordFromImage(image);
    }
    position_ += arrived;
    if (failure != 0) {
        throw FileError(failure);
    }
    return available > wanted;
}

}  // namespace busdesk
