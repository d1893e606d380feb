#include "records/records_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "records/file_error.h"
#include "records/file_io.h"

namespace busdesk {

namespace {
constexpr off_t kRecordBytes = kRecordSize;
}  // namespace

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
    return size / kRecordBytes;
}

bool RecordsFile::atEnd() {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    return position_ >= wholeRecords();
}

TTripRecord RecordsFile::readNext() {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    TRecordImage image{};
    const ReadOutcome read =
        readFully(calls_, fd_, image.data(), image.size(), position_ * kRecordBytes, name_);
    if (read.failure != 0) {
        throw FileError(read.failure);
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
    if (const int failure =
            writeFully(calls_, fd_, image.data(), image.size(), slot * kRecordBytes, name_)) {
        throw FileError(failure);
    }
    if (const int failure = syncData(calls_, fd_, name_)) {
        throw FileError(failure);
    }
    position_ = slot + 1;
}

bool RecordsFile::load(TTripTable& table, std::int32_t& tripCount) {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    const std::int64_t available = std::max<std::int64_t>(wholeRecords() - position_, 0);
    const std::int64_t wanted = std::min<std::int64_t>(available, kTripSlots - tripCount);

    // Read in one call, into a buffer left uninitialised since the read fills it.
    const std::size_t count = static_cast<std::size_t>(wanted) * kRecordSize;
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    // A short read means the file shrank or the device failed while loading: the records that
    // arrived whole are kept all the same.
    const ReadOutcome read =
        readFully(calls_, fd_, bytes.get(), count, position_ * kRecordBytes, name_);

    const std::size_t arrived = read.got / kRecordSize;
    for (std::size_t i = 0; i < arrived; ++i) {
        assignFromImage(table[++tripCount], std::span<const std::uint8_t, kRecordSize>(
                                                bytes.get() + i * kRecordSize, kRecordSize));
    }
    position_ += static_cast<std::int64_t>(arrived);
    if (read.failure != 0) {
        throw FileError(read.failure);
    }
    return available > wanted;
}

}  // namespace busdesk
